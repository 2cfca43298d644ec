// A plain, unoptimised LZSS compressor of the same bit stream, written for checking: every
// ring index taken modulo the ring size, byte-by-byte comparisons, one bit at a time through
// a mask and a rack. The tests, the differential fuzz target and the benchmark hold the
// optimised coder against it.
#pragma once

#include <cstdint>
#include <vector>

namespace lzss_reference {

// Greedy coder: it fills a 17-byte look-ahead, then emits a literal or match token for the current
// position, slides the window by the bytes that token covers and inserts each new position into a
// binary search tree ordered by the bytes that follow it. The match used for a token is the one
// the last insertion found. Empty input skips the loop and gives the 13-bit end token, padded to
// two bytes.
inline std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& in) {
  constexpr int N = 4096, F = 17, THRESHOLD = 1, ROOT = N;
  struct Node {
    int parent = 0, smaller = 0, larger = 0;
  };
  // The extra node at index 4096 holds the tree's top node as its larger child. A parent of 0
  // marks a position that is not in the tree.
  std::vector<Node> tree(N + 1);
  std::vector<std::uint8_t> window(N, 0);
  std::vector<std::uint8_t> out;
  std::uint8_t mask = 0x80, rack = 0;
  size_t inPos = 0;

  auto nextByte = [&]() -> int { return inPos < in.size() ? in[inPos++] : -1; };
  auto mod = [](int i) { return i & (N - 1); };
  auto putBit = [&](int bit) {
    if (bit) rack |= mask;
    mask >>= 1;
    if (mask == 0) {
      out.push_back(rack);
      rack = 0;
      mask = 0x80;
    }
  };
  auto putBits = [&](unsigned code, int n) {
    for (unsigned m = 1u << (n - 1); m != 0; m >>= 1) putBit((code & m) ? 1 : 0);
  };
  auto splice = [&](int p, int child) {
    tree[child].parent = tree[p].parent;
    if (tree[tree[p].parent].larger == p)
      tree[tree[p].parent].larger = child;
    else
      tree[tree[p].parent].smaller = child;
    tree[p].parent = 0;
  };
  auto replace = [&](int p, int r) {
    const int parent = tree[p].parent;
    if (tree[parent].smaller == p)
      tree[parent].smaller = r;
    else
      tree[parent].larger = r;
    tree[r] = tree[p];
    tree[tree[r].smaller].parent = r;
    tree[tree[r].larger].parent = r;
    tree[p].parent = 0;
  };
  auto remove = [&](auto& self, int p) -> void {
    if (tree[p].parent == 0) return;
    if (tree[p].larger == 0) {
      splice(p, tree[p].smaller);
    } else if (tree[p].smaller == 0) {
      splice(p, tree[p].larger);
    } else {
      int r = tree[p].smaller;
      while (tree[r].larger != 0) r = tree[r].larger;
      // Detach the predecessor before it takes p's place: replace overwrites r's links, and when r
      // is p's direct child this updates p's smaller link before it is copied.
      self(self, r);
      replace(p, r);
    }
  };
  auto insert = [&](int p, int& matchPos) -> int {
    // Slot 0 stays out of the tree because a match position of 0 means end of data.
    if (p == 0) return 0;
    int test = tree[ROOT].larger;
    int best = 0;
    for (;;) {
      int i = 0, delta = 0;
      for (; i < F; ++i) {
        delta = int(window[mod(p + i)]) - int(window[mod(test + i)]);
        if (delta != 0) break;
      }
      // On equal lengths the node met last wins, which decides the position written and so the
      // exact bytes.
      if (i >= best) {
        best = i;
        matchPos = test;
        if (best >= F) {
          // With 17 equal bytes the newer position takes over the old node, so it stays in reach
          // longer.
          replace(test, p);
          return best;
        }
      }
      int& child = delta >= 0 ? tree[test].larger : tree[test].smaller;
      if (child == 0) {
        child = p;
        tree[p].parent = test;
        tree[p].larger = tree[p].smaller = 0;
        return best;
      }
      test = child;
    }
  };

  int lookAhead = 0;
  for (; lookAhead < F; ++lookAhead) {
    const int c = nextByte();
    if (c < 0) break;
    window[1 + lookAhead] = std::uint8_t(c);
  }
  int current = 1;
  tree[ROOT].larger = current;
  tree[current].parent = ROOT;
  int matchLength = 0, matchPos = 0;
  while (lookAhead > 0) {
    // Comparisons can run past the end of the input. For three zero bytes, the second position
    // matches 17 bytes but 2 remain.
    if (matchLength > lookAhead) matchLength = lookAhead;
    int replaceCount;
    if (matchLength <= THRESHOLD) {
      replaceCount = 1;
      putBit(1);
      putBits(window[current], 8);
    } else {
      putBit(0);
      putBits(unsigned(matchPos), 12);
      // Lengths 2 to 17 are stored as 0 to 15.
      putBits(unsigned(matchLength - THRESHOLD - 1), 4);
      replaceCount = matchLength;
    }
    for (int i = 0; i < replaceCount; ++i) {
      // Unlink the slot before its byte changes, since the tree's order depends on window
      // contents.
      remove(remove, mod(current + F));
      const int c = nextByte();
      if (c < 0)
        --lookAhead;
      else
        window[mod(current + F)] = std::uint8_t(c);
      current = mod(current + 1);
      if (lookAhead > 0) matchLength = insert(current, matchPos);
    }
  }
  putBit(0);
  putBits(0, 12);
  // An untouched mask means the last byte was complete and already stored.
  if (mask != 0x80) out.push_back(rack);
  return out;
}

}  // namespace lzss_reference
