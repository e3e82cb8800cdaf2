// input_fixture.h -- a run on the scripted backend, with a scripted mouse and screen checks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "run/run.h"
#include "support/scripted_run.h"

namespace pathsong::testing {

// The mouse as the test wants the driver to report it at read n (1 for the first read).
using MouseScript = std::function<MouseReport(long read)>;

class InputTest : public ::testing::Test {
 protected:
  InputTest() { fresh(); }

  // A new run on a new backend, for each case of a table that counts mouse reads.
  void fresh() {
    rig_ = std::make_unique<ScriptedRun>();
    rig_->screen().setGraphicsMode();
  }

  ScriptedHost& host() { return rig_->host; }
  // The mouse reads of the driver so far: one per poll of the pointer.
  long mouseReads() const { return rig_->run.platform.mouseReads(); }
  pathsong::Run& run() { return rig_->run; }

  // Reports `script` at every mouse read from now on; `each` also runs at every event pump.
  void scriptMouse(MouseScript script, std::function<void(ScriptedHost&)> each = {}) {
    auto apply = [this, script](ScriptedHost& h) {
      const MouseReport report = script(mouseReads() + 1);
      h.setMouse(report.x, report.y, report.left, report.right);
    };
    apply(host());
    host().setPlayer([apply, each](ScriptedHost& h) {
      if (each) {
        each(h);
      }
      apply(h);
    });
  }

  // Presses each key once, just before the pass whose mouse read is `read` polls the keys.
  std::function<void(ScriptedHost&)> keysAtRead(
      std::vector<std::pair<long, std::string>> plan) {
    auto pressed = std::make_shared<std::vector<bool>>(plan.size(), false);
    return [this, plan, pressed](ScriptedHost& h) {
      for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!(*pressed)[i] && mouseReads() + 1 == plan[i].first) {
          (*pressed)[i] = true;
          h.pressKey(plan[i].second);
        }
      }
    };
  }

  // The mouse resting at (x, y), the left button down at reads first..last.
  void holdAt(int x, int y, long first = 0, long last = -1,
              std::function<void(ScriptedHost&)> each = {}) {
    scriptMouse(
        [=](long read) {
          return MouseReport{x, y, first <= read && read <= last, false};
        },
        std::move(each));
  }

  // A picture to draw over: no pixel of it is colour 15, and the pointer's picture at
  // (161, 37)-(178, 55) is solid colour 15, so a drawn pointer is plain to see.
  void paintPicture() {
    Pixels& pixels = run().platform.screen().pixelsForWriting();
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool pointerPicture = 161 <= x && x <= 178 && 37 <= y && y <= 55;
        pixels[y * kScreenWidth + x] = pointerPicture ? 15 : (x / 3 + y / 5) % 15;
      }
    }
    run().platform.screen().markChanged();
  }

  // True when every pixel of the 18 x 19 pointer with its corner at (x, y) is colour 15.
  bool pointerShownAt(int x, int y) {
    for (int j = 0; j < 19; ++j) {
      for (int i = 0; i < 18; ++i) {
        if (run().platform.screen().pixel(x + i, y + j) != 15) {
          return false;
        }
      }
    }
    return true;
  }

  std::unique_ptr<ScriptedRun> rig_;
};

}  // namespace pathsong::testing
