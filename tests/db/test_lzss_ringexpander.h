// The expander as it was first written: a 4096-byte ring buffer that every output byte is
// stored into, a 64-bit bit reader refilled byte by byte, and the output buffer flushed the
// moment it is full. Kept for checking the faster linear-buffer expander against it: same
// bytes, same damage and error bits, same calls to the input and output hooks in the same
// order and with the same counts.
//
// The hooks stand for CTLZSSLogic's FillInputBuffer and FlushOutputBuffer: Fill fills the
// given 16384-byte buffer and returns the count (0 ends the input) and may throw
// CTLZSSLogic::Abort; Flush receives the bytes of the output buffer and the final flag and may
// throw too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "db/LzssCoder.h"

namespace lzss_ring {

template <class Hooks>
class RingExpander {
public:
  static constexpr int RingSize = CTLZSSLogic::RingSize;
  static constexpr int BufferSize = CTLZSSLogic::BufferSize;

  explicit RingExpander(Hooks& hooks)
      : v_hooks(hooks), v_inFileBuff(BufferSize), v_outFileBuff(BufferSize) {}

  // The run; Abort leaves it as it leaves the coder's.
  void ExpandAll();
  int Fatal() const { return v_fatal; }

private:
  int FillInputBuffer() {
    try {
      return v_hooks.Fill(v_inFileBuff.data());
    } catch (const CTLZSSLogic::Abort&) {
      v_fatal |= CTLZSSLogic::FatalIoError;
      throw;
    }
  }
  void FlushOutputBuffer(bool bFinal) {
    try {
      v_hooks.Flush(v_outFileBuff.data(), v_outFileP, bFinal);
    } catch (const CTLZSSLogic::Abort&) {
      v_fatal |= CTLZSSLogic::FatalIoError;
      throw;
    }
    v_outFileP = 0;
  }
  int RefillAndNext() {
    if (v_inputEnded) return -1;
    v_inFileP = 0;
    v_inLastP = FillInputBuffer();
    if (v_inLastP <= 0) {
      v_inLastP = 0;
      v_inputEnded = true;
      return -1;
    }
    return v_inFileBuff[v_inFileP++];
  }

  Hooks& v_hooks;
  int v_fatal = 0;
  bool v_inputEnded = false;
  std::vector<unsigned char> v_inFileBuff;
  std::vector<unsigned char> v_outFileBuff;
  int v_inLastP = 0;
  int v_inFileP = 0;
  int v_outFileP = 0;
  unsigned char v_window[RingSize];
};

template <class Hooks>
void RingExpander<Hooks>::ExpandAll() {
  std::memset(v_window, 0, sizeof v_window);
  unsigned char* const window = v_window;
  int current = 1;
  std::uint64_t rack = 0;
  int bits = 0;
  const unsigned char* in = v_inFileBuff.data();
  int inP = v_inFileP, inLast = v_inLastP;
  unsigned char* out = v_outFileBuff.data();
  int outP = v_outFileP;

  auto need = [&](int nBits) -> bool {
    while (bits < nBits) {
      if (inP == inLast) {
        v_inFileP = inP;
        v_inLastP = inLast;
        const int c = RefillAndNext();
        in = v_inFileBuff.data();
        inP = v_inFileP;
        inLast = v_inLastP;
        if (c < 0) {
          v_fatal |= CTLZSSLogic::FatalInputEnded;
          return false;
        }
        rack = (rack << 8) | static_cast<unsigned>(c);
        bits += 8;
        continue;
      }
      while (bits <= 56 && inP < inLast) {
        rack = (rack << 8) | in[inP++];
        bits += 8;
      }
    }
    return true;
  };
  auto take = [&](int nBits) -> unsigned {
    bits -= nBits;
    return static_cast<unsigned>(rack >> bits) & ((1u << nBits) - 1u);
  };
  auto flush = [&] {
    v_outFileP = outP;
    FlushOutputBuffer(false);
    out = v_outFileBuff.data();
    outP = v_outFileP;
  };

  for (;;) {
    if (bits < 17 && inLast - inP >= 8) {
      std::uint64_t w;
      std::memcpy(&w, in + inP, 8);
      if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
      const int nBytes = (63 - bits) >> 3;
      rack = (rack << (nBytes * 8)) | (w >> (64 - nBytes * 8));
      inP += nBytes;
      bits += nBytes * 8;
    }
    if (!need(1)) break;
    if (take(1)) {
      if (!need(8)) break;
      const auto c = static_cast<unsigned char>(take(8));
      window[current] = c;
      current = (current + 1) & (RingSize - 1);
      out[outP++] = c;
      if (outP == BufferSize) flush();
      continue;
    }
    if (!need(12)) break;
    const int pos = static_cast<int>(take(12));
    if (pos == 0) break;
    if (!need(4)) break;
    const int len = static_cast<int>(take(4)) + 2;
    for (int i = 0; i < len; ++i) {
      const unsigned char c = window[(pos + i) & (RingSize - 1)];
      window[current] = c;
      current = (current + 1) & (RingSize - 1);
      out[outP++] = c;
      if (outP == BufferSize) flush();
    }
  }
  v_inFileP = inP;
  v_inLastP = inLast;
  v_outFileP = outP;
  FlushOutputBuffer(true);
}

}  // namespace lzss_ring
