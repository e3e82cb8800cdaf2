#!/usr/bin/python3
# sleeping_functions.py -- which functions of the browser build can reach the sleep.
#
# Asyncify instruments only the functions named in web/sleeping_functions.txt. This reads the
# call graph of the program linked unoptimised with its function names (wasm-dis text) and
# walks back from the sleep. Every function found must be on the list, or a sleep that
# passes through it could not be resumed.
#
# The edges: direct calls; the exception trampolines invoke_* through the module's dynCall_*
# of their signature (which the optimised program has, as JavaScript calls through it) to the
# function whose table index they are handed; and an indirect call (a virtual call, a function pointer, a
# trampoline handed a computed index) to every function of the called signature in the
# table. That last rule is kept for the game's own code and for std::function's call
# machinery; the rest of the C and C++ libraries never get a function of ours to call
# other than through std::function, and counting every one of their virtual calls as one
# that may reach the game would instrument the whole library for nothing.
#
#   sleeping_functions.py --wasm graph.wasm --list web/sleeping_functions.txt [--write]
import argparse
import fnmatch
import re
import subprocess
import sys
from collections import defaultdict

SLEEP = 'pathsong_sleep'
NAME = r'\$((?:[^\s()\\]|\\[0-9a-fA-F]{2}|\\.)+)'
FUNC = re.compile(r'^ \(func ' + NAME + r'(.*)$')
IMPORT = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func ' + NAME + r'(.*)\)\)$')
CALL = re.compile(r'\(call ' + NAME)
INDIRECT = re.compile(r'\(call_indirect (?:\$\S+ )?\(type \$([^)\s]+)\)')
ELEM = re.compile(r'^ \(elem .*?\) (.*)\)$')
CONSTANT = re.compile(r'\(i32\.const (\d+)\)')
ELEM_OFFSET = re.compile(r'^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\)', re.M)
PARAM = re.compile(r'\(param (?:\$\S+ )?([a-z0-9 ]+)\)')
RESULT = re.compile(r'\(result ([a-z0-9 ]+)\)')


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


def table_offset(wat):
    m = ELEM_OFFSET.search(wat)
    return int(m.group(1)) if m else 0


LETTERS = {'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def signature_of_letters(letters):
    """invoke_vij's signature: the first letter the result (v for none), the rest the
    parameters."""
    return signature([LETTERS[c] for c in letters[1:]], [] if letters[0] == 'v' else [LETTERS[letters[0]]])


def signature(params, results):
    """A signature in the form binaryen names its types: i32_i64_=>_none."""
    left = '_'.join(params) if params else 'none'
    right = '_'.join(results) if results else 'none'
    return f'{left}_=>_{right}'


def parse_signature(header):
    params = [t for group in PARAM.findall(header) for t in group.split()]
    results = [t for group in RESULT.findall(header) for t in group.split()]
    return params, results


def calls_back(name):
    """Whether a function's indirect calls may reach the game: ours, or std::function's."""
    return 'pathsong::' in name or name in ('main', '__original_main') or \
        name.startswith(('std::__2::function<', 'std::__2::__function::'))


def read_graph(wat):
    calls = defaultdict(set)      # function -> functions it calls directly
    indirect = defaultdict(set)   # function -> signatures it calls through the table
    sig_of = {}
    invokes = {}                  # invoke_* import -> the signature it calls
    table = []
    trampolines = []              # (dynCall_ of the signature, caller, callee or signature)
    legalised = set()             # the legalfunc$invoke_ functions called
    current = None
    lines = wat.splitlines()
    for number, line in enumerate(lines):
        if m := IMPORT.match(line):
            name = unescape(m.group(1))
            params, results = parse_signature(m.group(2))
            base = name.removeprefix('legalimport$')
            if base.startswith('invoke_'):
                # From the name, not the declared types: 64-bit values reach JavaScript split
                # in two, through a legalising function legalfunc$invoke_... of the module.
                invokes[base] = signature_of_letters(base[len('invoke_'):])
                invokes['legalfunc$' + base] = invokes[base]
            continue
        if m := FUNC.match(line):
            current = unescape(m.group(1))
            sig_of[current] = signature(*parse_signature(m.group(2)))
            continue
        if m := ELEM.match(line):
            table += [unescape(n) for n in re.findall(NAME, m.group(1))]
            continue
        if current is None:
            continue
        for raw in CALL.findall(line):
            callee = unescape(raw)
            if callee not in invokes:
                calls[current].add(callee)
                continue
            # The trampoline's first operand, on the next line: the index it calls.
            index = CONSTANT.fullmatch(lines[number + 1].strip()) if number + 1 < len(lines) else None
            trampoline = 'dynCall_' + callee.split('invoke_', 1)[1]
            if callee.startswith('legalfunc$'):
                legalised.add(callee)
            if line.rstrip().endswith('(call $' + raw) and index:
                target = ('table', int(index.group(1)))
                calls[current].add(target)
                trampolines.append((trampoline, current, target))
            else:
                indirect[current].add(invokes[callee])
                trampolines.append((trampoline, current, invokes[callee]))
        for sig in INDIRECT.findall(line):
            indirect[current].add(sig)
    offset = table_offset(wat)
    entry = lambda callee: table[callee[1] - offset] if isinstance(callee, tuple) else callee
    for callees in calls.values():
        for callee in [c for c in callees if isinstance(c, tuple)]:
            callees.discard(callee)
            callees.add(entry(callee))
    by_sig = defaultdict(set)
    for name in table:
        by_sig[sig_of.get(name)].add(name)
    for caller, sigs in indirect.items():
        if calls_back(caller):
            for sig in sigs:
                calls[caller] |= by_sig[sig]
    # A trampoline's callees, as seen from the caller that hands them over.
    passes = defaultdict(set)
    for trampoline, caller, callee in trampolines:
        if isinstance(callee, tuple):
            passes[trampoline].add(entry(callee))
        elif calls_back(caller):
            passes[trampoline] |= by_sig[callee]
    return calls, passes, legalised


def sleepers(graph):
    calls, passes, legalised = graph
    callers = defaultdict(set)
    for caller, callees in calls.items():
        for callee in callees:
            callers[callee].add(caller)
    found, todo = set(), [SLEEP]
    while todo:
        for caller in callers[todo.pop()]:
            if caller not in found:
                found.add(caller)
                todo.append(caller)
    # JavaScript calls what an invoke_ trampoline is handed through the module's dynCall_ of
    # its signature (and that through its legalising stub, where one takes 64-bit values): a
    # sleep on the way unwinds through them too.
    for trampoline, callees in passes.items():
        if callees & found:
            found.add(trampoline)
            letters = trampoline[len('dynCall_'):]
            if 'j' in letters:
                found.add('legalstub$' + trampoline)
            if 'legalfunc$invoke_' + letters in legalised:
                found.add('legalfunc$invoke_' + letters)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--wasm', required=True)
    parser.add_argument('--list', required=True)
    parser.add_argument('--write', action='store_true', help='write the list afresh')
    args = parser.parse_args()
    wat = subprocess.run(['wasm-dis', args.wasm], check=True, capture_output=True, text=True).stdout
    found = sleepers(read_graph(wat))
    if not found:
        sys.exit(f'no function reaches {SLEEP}: the call graph was not read')
    if args.write:
        # One name a line and nothing else: the linker reads the file as it stands.
        with open(args.list, 'w', encoding='utf-8') as f:
            f.write('\n'.join(sorted(found)) + '\n')
        print(f'{len(found)} functions written to {args.list}')
        return
    with open(args.list, encoding='utf-8') as f:
        listed = [line for line in f.read().splitlines() if line]
    missing = sorted(n for n in found if not any(fnmatch.fnmatchcase(n, p) for p in listed))
    for name in missing:
        print(f'reaches the sleep but is not in {args.list}: {name}')
    print(f'{len(found)} functions reach the sleep, {len(missing)} of them unlisted')
    sys.exit(1 if missing else 0)


if __name__ == '__main__':
    main()
