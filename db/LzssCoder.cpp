#include "db/LzssCoder.h"

#include <QIODevice>

#include <bit>
#include <cstddef>
#include <cstring>

CTLZSSLogic::CTLZSSLogic(QIODevice* pIn, QIODevice* pOut)
    : v_in(pIn), v_out(pOut), v_inFileBuff(BufferSize), v_outFileBuff(BufferSize) {
  std::memset(v_tree, 0, sizeof v_tree);
  std::memset(v_window, 0, sizeof v_window);
}

CTLZSSLogic::~CTLZSSLogic() { JoinThread(); }

void CTLZSSLogic::JoinThread() {
  if (v_thread.joinable()) v_thread.join();
}

bool CTLZSSLogic::Compress(QIODevice* pInStream, QIODevice* pOutStream) {
  CTLZSSLogic coder(pInStream, pOutStream);
  try {
    coder.CompressAll();
  } catch (const Abort&) {
    return false;
  }
  return coder.v_fatal == 0;
}

bool CTLZSSLogic::Expand(QIODevice* pInStream, QIODevice* pOutStream) {
  CTLZSSLogic coder(pInStream, pOutStream);
  try {
    coder.ExpandAll();
  } catch (const Abort&) {
    return false;
  }
  return coder.v_fatal == 0;
}

int CTLZSSLogic::FillInputBuffer() {
  if (!v_in) return 0;
  const qint64 n = v_in->read(reinterpret_cast<char*>(v_inFileBuff.data()), BufferSize);
  if (n < 0) {
    // A read error is not the end of the data: stop the run.
    v_fatal |= FatalIoError;
    throw Abort{};
  }
  return static_cast<int>(n);
}

void CTLZSSLogic::FlushOutputBuffer(bool /*bFinal*/) {
  if (v_outFileP > 0 && v_out) {
    if (v_out->write(reinterpret_cast<const char*>(v_outFileBuff.data()), v_outFileP) !=
        v_outFileP) {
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

int CTLZSSLogic::InsertIntoTree(int p, int& nMatchPos) {
  if (p == 0) return 0;
  int test = v_tree[TreeRoot].larger;
  int best = 0;
  const unsigned char* const a = v_window + p;
  for (;;) {
    const unsigned char* const b = v_window + test;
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
    int& child = delta >= 0 ? v_tree[test].larger : v_tree[test].smaller;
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
      WriteBits((static_cast<unsigned>(matchPos) << 4) |
                    static_cast<unsigned>(matchLength - BreakEven - 1),
                17);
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

// Expansion works on a linear buffer instead of the ring: the 4096 bytes last written, then the
// output buffer being filled. Ring position p, seen from the current position c, holds the
// byte written (c - p) & 4095 bytes back; when p is c itself it is the byte 4096 back, which
// the copy reads before overwriting it. Before the first byte that history is all zeros, as
// the ring is. So a match copies from out - distance, with distance 1 to 4096, and every
// literal is written once. When the output buffer is full it is copied into v_outFileBuff
// and flushed, and the last 4096 bytes move down to be the history of the next one.
//
// Ring positions are counted from the start of the output of this run: output byte k went to
// position (k + 1) & 4095, and as the buffer holds a multiple of 4096 bytes, the position of
// the byte at out is (out - history start + 1) & 4095 in every buffer.
namespace {
constexpr int ExpandHistory = CTLZSSLogic::RingSize;
// Room after the output buffer: a match that starts just before its end runs over by up to
// 16 bytes.
constexpr int ExpandSlack = 32;

// The size of the pieces the expander hands out: the output buffer's size when it is a
// multiple of the ring size from BufferSize to 16 MB, BufferSize otherwise.
int ExpandChunk(size_t nOutBuffer) {
  if (nOutBuffer < static_cast<size_t>(CTLZSSLogic::BufferSize) || nOutBuffer > (size_t{1} << 24) ||
      nOutBuffer % CTLZSSLogic::RingSize != 0)
    return CTLZSSLogic::BufferSize;
  return static_cast<int>(nOutBuffer);
}

inline std::uint64_t LoadBigEndian64(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

// The tokens of the fast path, while at least 8 input bytes are at hand and the output has room
// for a whole match: decodes into the caller's bit reader (r, n) and positions (o, ip) and
// answers whether it met the end token. Its state stays in the caller's locals, which the
// caller's lambdas do not see, so that the compiler can keep them in registers: it is inlined
// into the one loop that calls it.
[[gnu::always_inline]] inline bool ExpandTokensUnchecked(
    std::uint64_t& r, int& n, unsigned char*& o, const unsigned char*& ip,
    const unsigned char* const ipLast, unsigned char* const oLast, unsigned char* const history) {
  constexpr int RingSize = CTLZSSLogic::RingSize;
  constexpr int BreakEven = CTLZSSLogic::BreakEven;
  do {
    r |= LoadBigEndian64(ip) >> n;
    ip += (63 - n) >> 3;
    n |= 56;
    if (static_cast<std::int64_t>(r) < 0) {
      *o++ = static_cast<unsigned char>(r >> 55);
      r <<= 9;
      n -= 9;
    } else {
      const auto pos = static_cast<unsigned>(r >> 51) & 0xFFFu;
      const int len = static_cast<int>((r >> 47) & 0xFu) + BreakEven + 1;
      if (pos == 0) {
        r <<= 13;
        n -= 13;
        return true;
      }
      r <<= 17;
      n -= 17;
      const unsigned distance = ((static_cast<unsigned>(o - history) - pos) & (RingSize - 1)) + 1;
      const unsigned char* src = o - distance;
      if (distance >= 8) {
        // Eight bytes at a time (17 whatever the length): each load reads only bytes already
        // written.
        std::uint64_t w;
        std::memcpy(&w, src, 8);
        std::memcpy(o, &w, 8);
        std::memcpy(&w, src + 8, 8);
        std::memcpy(o + 8, &w, 8);
        o[16] = src[16];
      } else {
        // The match repeats bytes it is writing.
        for (int i = 0; i < len; ++i) o[i] = src[i];
      }
      o += len;
    }
  } while (ip <= ipLast && o <= oLast);
  return false;
}
}  // namespace

void CTLZSSLogic::ExpandAll() {
  // The loop keeps the bit reader and both buffer positions in locals: stores into the byte
  // buffers could otherwise alias every member and force them to be reloaded at each byte.
  // The output goes out in pieces of the output buffer's size, which a derived coder may set
  // larger than BufferSize before the run: any multiple of the ring size keeps the ring
  // positions of every piece aligned (see above).
  const int chunk = ExpandChunk(v_outFileBuff.size());
  if (v_outFileBuff.size() < static_cast<size_t>(chunk))
    v_outFileBuff.resize(static_cast<size_t>(chunk));
  std::vector<unsigned char> work(static_cast<size_t>(ExpandHistory + chunk + ExpandSlack), 0);
  unsigned char* const history = work.data();
  unsigned char* const outStart = history + ExpandHistory;
  unsigned char* const outEnd = outStart + chunk;
  unsigned char* out = outStart;

  // Bit reader: the next `bits` input bits in the most significant end of `rack`; bits below
  // them are either zero or the following input bits already.
  std::uint64_t rack = 0;
  int bits = 0;
  const unsigned char* in = v_inFileBuff.data();
  int inP = v_inFileP, inLast = v_inLastP;

  auto consume = [&](int nBits) {
    rack <<= nBits;
    bits -= nBits;
  };
  // Makes at least nBits (at most 56) available, byte by byte; false when the input ends
  // first. The input device is asked for more only when a bit is needed and none is left.
  auto need = [&](int nBits) -> bool {
    if (bits >= nBits) return true;
    rack = bits == 0 ? 0 : rack & (~std::uint64_t{0} << (64 - bits));
    while (bits < nBits) {
      int c;
      if (inP < inLast) {
        c = in[inP++];
      } else {
        v_inFileP = inP;
        v_inLastP = inLast;
        c = RefillAndNext();  // may throw Abort
        in = v_inFileBuff.data();
        inP = v_inFileP;
        inLast = v_inLastP;
        if (c < 0) {
          v_fatal |= FatalInputEnded;
          return false;
        }
      }
      rack |= static_cast<std::uint64_t>(c) << (56 - bits);
      bits += 8;
    }
    return true;
  };
  // Hands a full output buffer over, then keeps its last 4096 bytes, and what a match wrote
  // past its end, for the next one.
  auto flush = [&] {
    const std::ptrdiff_t over = out - outEnd;
    std::memcpy(v_outFileBuff.data(), outStart, static_cast<size_t>(chunk));
    v_outFileP = chunk;
    FlushOutputBuffer(false);  // may throw Abort
    if (v_outFileBuff.size() < static_cast<size_t>(chunk))
      v_outFileBuff.resize(static_cast<size_t>(chunk));
    std::memcpy(history, outEnd - ExpandHistory, static_cast<size_t>(ExpandHistory + over));
    out = outStart + over;
  };
  auto distanceTo = [&](unsigned pos) -> std::ptrdiff_t {
    return static_cast<std::ptrdiff_t>((static_cast<unsigned>(out - history) - pos) &
                                       (RingSize - 1)) +
           1;
  };

  bool ended = false;
  for (;;) {
    // Fast path: with 8 input bytes at hand one load before each token gives 56 to 63 bits,
    // more than the 17 of the longest token, and with room for a whole match no output check
    // is needed within a token either.
    if (inLast - inP >= 8 && out <= outEnd - LookAhead) {
      std::uint64_t r = rack;
      int n = bits;
      unsigned char* o = out;
      const unsigned char* ip = in + inP;
      ended = ExpandTokensUnchecked(r, n, o, ip, in + inLast - 8, outEnd - LookAhead, history);
      rack = r;
      bits = n;
      out = o;
      inP = static_cast<int>(ip - in);
      if (ended) break;
      if (out == outEnd) {
        flush();
        continue;
      }
    }

    // One token with every field checked, near the end of a buffer.
    if (!need(1)) break;
    if (static_cast<std::int64_t>(rack) < 0) {
      consume(1);
      if (!need(8)) break;
      *out++ = static_cast<unsigned char>(rack >> 56);
      consume(8);
    } else {
      consume(1);
      // A position of 0 is the end token, which has no length field.
      if (!need(12)) break;
      const auto pos = static_cast<unsigned>(rack >> 52);
      consume(12);
      if (pos == 0) {
        ended = true;
        break;
      }
      if (!need(4)) break;
      const int len = static_cast<int>(rack >> 60) + BreakEven + 1;
      consume(4);
      const unsigned char* src = out - distanceTo(pos);
      for (int i = 0; i < len; ++i) out[i] = src[i];
      out += len;
    }
    if (out >= outEnd) flush();
  }
  v_inFileP = inP;
  v_inLastP = inLast;
  // After the end token only the rest of its last byte may follow: a whole byte already in the
  // bit reader or in the buffer is data after the end. (Whether the device holds more is for
  // its owner to ask once the coder is done: reading on here would change how the coder reads.)
  if (ended) v_trailingData = bits >= 8 || inP < inLast;
  v_outFileP = static_cast<int>(out - outStart);
  std::memcpy(v_outFileBuff.data(), outStart, static_cast<size_t>(v_outFileP));
  FlushOutputBuffer(true);
}
