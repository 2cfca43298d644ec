#include "db/LzssCoder.h"

#include <QIODevice>

#include <bit>
#include <cstring>

CTLZSSLogic::CTLZSSLogic(QIODevice *pIn, QIODevice *pOut)
    : v_in(pIn), v_out(pOut), v_inFileBuff(BufferSize), v_outFileBuff(BufferSize) {
  std::memset(v_tree, 0, sizeof v_tree);
  std::memset(v_window, 0, sizeof v_window);
}

CTLZSSLogic::~CTLZSSLogic() { JoinThread(); }

void CTLZSSLogic::JoinThread() {
  if (v_thread.joinable()) v_thread.join();
}

bool CTLZSSLogic::Compress(QIODevice *pInStream, QIODevice *pOutStream) {
  CTLZSSLogic coder(pInStream, pOutStream);
  try {
    coder.CompressAll();
  } catch (const Abort &) {
    return false;
  }
  return coder.v_fatal == 0;
}

bool CTLZSSLogic::Expand(QIODevice *pInStream, QIODevice *pOutStream) {
  CTLZSSLogic coder(pInStream, pOutStream);
  try {
    coder.ExpandAll();
  } catch (const Abort &) {
    return false;
  }
  return coder.v_fatal == 0;
}

int CTLZSSLogic::FillInputBuffer() {
  if (!v_in) return 0;
  const qint64 n = v_in->read(reinterpret_cast<char *>(v_inFileBuff.data()), BufferSize);
  if (n < 0) {
    // A read error is not the end of the data: stop the run.
    v_fatal |= FatalIoError;
    throw Abort{};
  }
  return static_cast<int>(n);
}

void CTLZSSLogic::FlushOutputBuffer(bool /*bFinal*/) {
  if (v_outFileP > 0 && v_out) {
    if (v_out->write(reinterpret_cast<const char *>(v_outFileBuff.data()), v_outFileP) != v_outFileP) {
      v_fatal |= FatalIoError;
      throw Abort{};
    }
  }
  v_outFileP = 0;
}

int CTLZSSLogic::RefillAndNext() {
  if (v_inputEnded) return -1;
  v_inFileP = 0;
  v_inLastP = FillInputBuffer();
  if (v_inLastP <= 0) {
    v_inLastP = 0;
    v_inputEnded = true;  // a count of 0 ends the input for good
    return -1;
  }
  return v_inFileBuff[v_inFileP++];
}

// ---------------------------------------------------------------------------------------------
// Match tree. Nodes 0 to 4095 are ring positions, node 4096 the root, of which only the larger
// child is used; 0 in a link means none. Node 0 is a real slot all the same: splicing in an
// empty child, or giving a replacement node empty children, stores a parent in it, and
// removing position 0 then acts on what was stored there. Files depend on the exact match
// choices, so this behaviour is kept as it is.

void CTLZSSLogic::ResetTree(int nRootChild) {
  std::memset(v_tree, 0, sizeof v_tree);
  v_tree[TreeRoot].larger = nRootChild;
  v_tree[nRootChild].parent = TreeRoot;
  v_tree[nRootChild].smaller = 0;
  v_tree[nRootChild].larger = 0;
}

int CTLZSSLogic::InsertIntoTree(int p, int &nMatchPos) {
  if (p == 0) return 0;
  int test = v_tree[TreeRoot].larger;
  int best = 0;
  const unsigned char *const a = v_window + p;
  for (;;) {
    const unsigned char *const b = v_window + test;
    // First differing byte of the 17 (17 when none), eight at a time.
    int i = 0;
    std::uint64_t wa, wb;
    std::memcpy(&wa, a, 8);
    std::memcpy(&wb, b, 8);
    if (wa == wb) {
      std::memcpy(&wa, a + 8, 8);
      std::memcpy(&wb, b + 8, 8);
      i = 8;
    }
    if (wa != wb) {
      const std::uint64_t x = wa ^ wb;
      if constexpr (std::endian::native == std::endian::little)
        i += std::countr_zero(x) / 8;
      else
        i += std::countl_zero(x) / 8;
    } else {
      i = (a[16] == b[16]) ? 17 : 16;
    }
    const int delta = i < LookAhead ? int(a[i]) - int(b[i]) : 0;
    if (i >= best) {
      best = i;
      nMatchPos = test;
      if (best >= LookAhead) {
        ReplaceTreeNode(test, p);
        return best;
      }
    }
    int &child = delta >= 0 ? v_tree[test].larger : v_tree[test].smaller;
    if (child == 0) {
      child = p;
      v_tree[p].parent = test;
      v_tree[p].larger = 0;
      v_tree[p].smaller = 0;
      return best;
    }
    test = child;
  }
}

void CTLZSSLogic::RemoveFromTree(int p) {
  if (v_tree[p].parent == 0) return;
  if (v_tree[p].larger == 0) {
    SpliceTreeNode(p, v_tree[p].smaller);
  } else if (v_tree[p].smaller == 0) {
    SpliceTreeNode(p, v_tree[p].larger);
  } else {
    const int replacement = FindPredecessorNode(p);
    RemoveFromTree(replacement);
    ReplaceTreeNode(p, replacement);
  }
}

int CTLZSSLogic::FindPredecessorNode(int p) const {
  int next = v_tree[p].smaller;
  while (v_tree[next].larger != 0) next = v_tree[next].larger;
  return next;
}

void CTLZSSLogic::SpliceTreeNode(int p, int nChild) {
  const int parent = v_tree[p].parent;
  v_tree[nChild].parent = parent;
  if (v_tree[parent].larger == p)
    v_tree[parent].larger = nChild;
  else
    v_tree[parent].smaller = nChild;
  v_tree[p].parent = 0;
}

void CTLZSSLogic::ReplaceTreeNode(int p, int nReplacement) {
  const int parent = v_tree[p].parent;
  if (v_tree[parent].smaller == p)
    v_tree[parent].smaller = nReplacement;
  else
    v_tree[parent].larger = nReplacement;
  v_tree[nReplacement] = v_tree[p];
  v_tree[v_tree[nReplacement].smaller].parent = nReplacement;
  v_tree[v_tree[nReplacement].larger].parent = nReplacement;
  v_tree[p].parent = 0;
}

// ---------------------------------------------------------------------------------------------

void CTLZSSLogic::CompressAll() {
  int lookAhead = 0;
  for (; lookAhead < LookAhead; ++lookAhead) {
    const int c = NextInputByte();
    if (c < 0) break;
    SetWindow(1 + lookAhead, static_cast<unsigned char>(c));
  }
  int current = 1;
  ResetTree(current);
  int matchLength = 0;
  int matchPos = 0;
  while (lookAhead > 0) {
    if (matchLength > lookAhead) matchLength = lookAhead;
    int replaceCount;
    if (matchLength <= BreakEven) {
      replaceCount = 1;
      WriteBits(0x100u | v_window[current], 9);  // flag 1 and the byte
    } else {
      // flag 0, position, length - 2
      WriteBits((static_cast<unsigned>(matchPos) << 4) | static_cast<unsigned>(matchLength - BreakEven - 1), 17);
      replaceCount = matchLength;
    }
    for (int i = 0; i < replaceCount; ++i) {
      const int pos = (current + LookAhead) & (RingSize - 1);
      RemoveFromTree(pos);
      const int c = NextInputByte();
      if (c < 0)
        --lookAhead;
      else
        SetWindow(pos, static_cast<unsigned char>(c));
      current = (current + 1) & (RingSize - 1);
      if (lookAhead > 0) matchLength = InsertIntoTree(current, matchPos);
    }
  }
  WriteFlagBit(false);
  WriteBits(0, 12);
  if (v_rackBits > 0) {
    PutByte(static_cast<unsigned char>(v_rack << (8 - v_rackBits)));
    v_rackBits = 0;
  }
  FlushOutputBuffer(true);
}

void CTLZSSLogic::ExpandAll() {
  // The loop keeps the bit reader and both buffer positions in locals: stores into the byte
  // buffers could otherwise alias every member and force them to be reloaded at each byte.
  std::memset(v_window, 0, sizeof v_window);
  unsigned char *const window = v_window;
  int current = 1;
  std::uint64_t rack = 0;
  int bits = 0;
  const unsigned char *in = v_inFileBuff.data();
  int inP = v_inFileP, inLast = v_inLastP;
  unsigned char *out = v_outFileBuff.data();
  int outP = v_outFileP;

  // Makes at least nBits available; false when the input ends first.
  auto need = [&](int nBits) -> bool {
    while (bits < nBits) {
      if (inP == inLast) {
        v_inFileP = inP;
        v_inLastP = inLast;
        const int c = RefillAndNext();  // may throw Abort
        in = v_inFileBuff.data();
        inP = v_inFileP;
        inLast = v_inLastP;
        if (c < 0) {
          v_fatal |= FatalInputEnded;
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
    FlushOutputBuffer(false);  // may throw Abort
    out = v_outFileBuff.data();
    outP = v_outFileP;
  };

  for (;;) {
    // Fast refill: whole bytes up to 57..64 bits with one load, when 8 input bytes are at hand.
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
    // A position of 0 is the end token, which has no length field.
    if (!need(12)) break;
    const int pos = static_cast<int>(take(12));
    if (pos == 0) break;
    if (!need(4)) break;
    const int len = static_cast<int>(take(4)) + BreakEven + 1;
    if (outP + len <= BufferSize) {
      // Byte by byte: a match may repeat bytes it has just written.
      unsigned char *o = out + outP;
      if (current + len <= RingSize && pos + len <= RingSize) {
        const unsigned char *src = window + pos;
        unsigned char *dst = window + current;
        for (int i = 0; i < len; ++i) {
          const unsigned char c = src[i];
          dst[i] = c;
          o[i] = c;
        }
        current = (current + len) & (RingSize - 1);
      } else {
        for (int i = 0; i < len; ++i) {
          const unsigned char c = window[(pos + i) & (RingSize - 1)];
          window[current] = c;
          current = (current + 1) & (RingSize - 1);
          o[i] = c;
        }
      }
      outP += len;
      if (outP == BufferSize) flush();
    } else {
      for (int i = 0; i < len; ++i) {
        const unsigned char c = window[(pos + i) & (RingSize - 1)];
        window[current] = c;
        current = (current + 1) & (RingSize - 1);
        out[outP++] = c;
        if (outP == BufferSize) flush();
      }
    }
  }
  v_inFileP = inP;
  v_inLastP = inLast;
  v_outFileP = outP;
  FlushOutputBuffer(true);
}
