/* wuffs_peer.c -- Wuffs' GIF decoder from memory to 8-bit indices, for the benchmark only.
 * Built as C from the peer's single-file release when its folder is present. */
#define WUFFS_IMPLEMENTATION
#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__GIF
#define WUFFS_CONFIG__MODULE__LZW
#include "wuffs-v0.4.c"

#include "wuffs_peer.h"

size_t wuffsPeerStateSize(void) {
  return sizeof__wuffs_gif__decoder();
}

int wuffsPeerDecode(void* state, const uint8_t* file, size_t size, uint8_t* indices,
                    uint32_t width, uint32_t height) {
  wuffs_gif__decoder* decoder = (wuffs_gif__decoder*)state;
  /* Sets the state up afresh, so one block of memory serves picture after picture. The flag skips
     clearing the large internal buffers, which saves time on each call. */
  wuffs_base__status status =
      wuffs_gif__decoder__initialize(decoder, sizeof__wuffs_gif__decoder(), WUFFS_VERSION,
                                     WUFFS_INITIALIZE__LEAVE_INTERNAL_BUFFERS_UNINITIALIZED);
  if (status.repr != NULL) {
    return 0;
  }
  /* true marks the source as closed: the whole file is present and no more bytes will follow. */
  wuffs_base__io_buffer source = wuffs_base__ptr_u8__reader((uint8_t*)file, size, true);
  wuffs_base__image_config config = {0};
  status = wuffs_gif__decoder__decode_image_config(decoder, &config, &source);
  if (status.repr != NULL) {
    return 0;
  }
  const uint32_t frameWidth = wuffs_base__pixel_config__width(&config.pixcfg);
  const uint32_t frameHeight = wuffs_base__pixel_config__height(&config.pixcfg);
  /* A larger frame would not fit in indices. A smaller one fills the top left and leaves the other
     pixels as they were. */
  if (frameWidth > width || frameHeight > height) {
    return 0;
  }
  /* Replaces the format the decoder proposed, so that it writes colour indices; it must come
     before the pixel buffer is built from this configuration. */
  wuffs_base__pixel_config__set(&config.pixcfg, WUFFS_BASE__PIXEL_FORMAT__INDEXED__BGRA_BINARY,
                                WUFFS_BASE__PIXEL_SUBSAMPLING__NONE, frameWidth, frameHeight);
  /* An indexed pixel buffer needs room for its palette; the colours put there are dropped on
     return. */
  uint8_t palette[WUFFS_BASE__PIXEL_FORMAT__INDEXED__PALETTE_BYTE_LENGTH];
  wuffs_base__pixel_buffer pixels;
  /* The stride is the screen's width, not the frame's: for a 320-pixel frame on a 640-pixel
     screen, row 1 starts at indices[640]. */
  status = wuffs_base__pixel_buffer__set_interleaved(
      &pixels, &config.pixcfg, wuffs_base__make_table_u8(indices, frameWidth, frameHeight, width),
      wuffs_base__make_slice_u8(palette, sizeof palette));
  if (status.repr != NULL) {
    return 0;
  }
  /* The GIF decoder needs no work buffer; one is refused rather than allocated. */
  if (wuffs_gif__decoder__workbuf_len(decoder).max_incl > 0) {
    return 0;
  }
  /* The source blend overwrites the destination instead of mixing with it. */
  status = wuffs_gif__decoder__decode_frame(decoder, &pixels, &source, WUFFS_BASE__PIXEL_BLEND__SRC,
                                            wuffs_base__empty_slice_u8(), NULL);
  return status.repr == NULL;
}
