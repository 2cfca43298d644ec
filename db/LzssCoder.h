// The LZSS coder of the compressed database and glossary files.
//
// Bit stream (most significant bit first, fields most significant bit first):
//   literal  1, byte (8 bits)
//   match    0, ring position (12 bits), length - 2 (4 bits; lengths 2 to 17)
//   end      0, position 0 (12 bits), no length
// After the end token the partly filled last byte, if any bit of it is used, is emitted with
// its unused low bits 0. The empty input therefore compresses to 00 00.
//
// The compressor keeps a 4096-byte ring buffer (all zero at the start, the first byte goes to
// position 1), a 17-byte look-ahead, a break-even of 1 and a binary search tree of ring
// positions for finding the longest match. The shipped catalogue and glossary are exact output
// of this coder, so the match search, including its tie-break (among equally long matches the
// last node met on the search path wins), must not change: any change to the tree code changes
// the bytes of every file written afterwards.
//
// Byte source and sink: the coder reads and writes QIODevice objects (a QFile, a QSaveFile, a
// QBuffer, or one of the compression streams of CompressionStreams.h). Derived coders replace
// FillInputBuffer / FlushOutputBuffer to exchange buffers with another thread instead.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

class QIODevice;

class CTLZSSLogic {
public:
  static constexpr int RingSize = 4096;
  static constexpr int LookAhead = 17;
  static constexpr int BreakEven = 1;
  static constexpr int TreeRoot = RingSize;
  static constexpr int BufferSize = 16384;

  // Bits of Fatal().
  static constexpr int FatalInputEnded = 1;  // the expander ran out of input before the end token
  static constexpr int FatalIoError = 2;     // the input or output device failed

  // Thrown by FillInputBuffer / FlushOutputBuffer to stop the coder's run at once (device
  // failure, a hand-over that timed out, a stream being destroyed). Never leaves the coder's
  // owner.
  struct Abort {};

  CTLZSSLogic(QIODevice* pIn, QIODevice* pOut);
  virtual ~CTLZSSLogic();
  CTLZSSLogic(const CTLZSSLogic&) = delete;
  CTLZSSLogic& operator=(const CTLZSSLogic&) = delete;

  // Run the whole coder on the caller's thread from one device to the other. True when every
  // byte was read and written and, for Expand, the data ended with its end token.
  static bool Compress(QIODevice* pInStream, QIODevice* pOutStream);
  static bool Expand(QIODevice* pInStream, QIODevice* pOutStream);

  // One complete run. May throw Abort (from the two buffer operations).
  void CompressAll();
  void ExpandAll();

  int Fatal() const { return v_fatal; }
  bool Damaged() const { return (v_fatal & FatalInputEnded) != 0; }
  // The expander found its end token and more data after it (whole bytes beyond the last
  // partly used one) among the bytes it had read: the input is not one compressed stream.
  // Not an error of the coder. Bytes still unread in the device are not looked at.
  bool TrailingData() const { return v_trailingData; }

protected:
  // Fills v_inFileBuff with up to BufferSize bytes and returns their count; 0 ends the input.
  virtual int FillInputBuffer();
  // Writes the v_outFileP bytes of v_outFileBuff and empties it. bFinal on the last call.
  virtual void FlushOutputBuffer(bool bFinal);

  // Joins v_thread when it runs; derived coders call it in their destructors, before their own
  // parts go away.
  void JoinThread();

  QIODevice* v_in = nullptr;
  QIODevice* v_out = nullptr;
  int v_fatal = 0;
  std::thread v_thread;

  std::vector<unsigned char> v_inFileBuff;
  std::vector<unsigned char> v_outFileBuff;
  int v_inLastP = 0;   // bytes in v_inFileBuff
  int v_inFileP = 0;   // next byte of v_inFileBuff (0-based)
  int v_outFileP = 0;  // bytes in v_outFileBuff

private:
  struct Node {
    int parent;
    int smaller;
    int larger;
  };

  int NextInputByte() {
    if (v_inFileP < v_inLastP) return v_inFileBuff[v_inFileP++];
    return RefillAndNext();
  }
  int RefillAndNext();
  void PutByte(unsigned char c) {
    v_outFileBuff[v_outFileP++] = c;
    if (v_outFileP == BufferSize) FlushOutputBuffer(false);
  }
  void SetWindow(int pos, unsigned char c) {
    v_window[pos] = c;
    if (pos < LookAhead) v_window[pos + RingSize] = c;
  }

  void ResetTree(int nRootChild);
  int InsertIntoTree(int p, int& nMatchPos);
  void RemoveFromTree(int p);
  int FindPredecessorNode(int p) const;
  void SpliceTreeNode(int p, int nChild);
  void ReplaceTreeNode(int p, int nReplacement);

  void WriteFlagBit(bool bit) { WriteBits(bit ? 1u : 0u, 1); }
  void WriteBits(unsigned code, int nBits) {
    v_rack = (v_rack << nBits) | code;
    v_rackBits += nBits;
    while (v_rackBits >= 8) {
      v_rackBits -= 8;
      PutByte(static_cast<unsigned char>(v_rack >> v_rackBits));
    }
  }

  // Bit writer: up to 31 pending bits, the oldest the most significant. (The expander keeps its
  // bit reader in locals of ExpandAll.)
  std::uint32_t v_rack = 0;
  int v_rackBits = 0;
  bool v_inputEnded = false;
  bool v_trailingData = false;

  Node v_tree[RingSize + 1];
  // The compressor's ring buffer, with the first LookAhead positions repeated after its end so
  // that a 17-byte comparison never wraps. (The expander keeps the last 4096 bytes it wrote in
  // a linear buffer of its own instead.)
  unsigned char v_window[RingSize + LookAhead];
};
