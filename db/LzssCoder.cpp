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
  std::memset(v_window, 0, sizeof v_window);
  int current = 1;
  for (;;) {
    const int flag = ReadFlagBit();
    if (flag < 0) break;
    if (flag) {
      const int c = ReadBits(8);
      if (c < 0) break;
      v_window[current] = static_cast<unsigned char>(c);
      current = (current + 1) & (RingSize - 1);
      PutByte(static_cast<unsigned char>(c));
    } else {
      // A position of 0 is the end token, which has no length field.
      const int pos = ReadBits(12);
      if (pos <= 0) break;  // end token, or input ended
      const int len = ReadBits(4);
      if (len < 0) break;
      for (int i = 0; i < len + BreakEven + 1; ++i) {
        const unsigned char c = v_window[(pos + i) & (RingSize - 1)];
        v_window[current] = c;
        current = (current + 1) & (RingSize - 1);
        PutByte(c);
      }
    }
  }
  FlushOutputBuffer(true);
}
