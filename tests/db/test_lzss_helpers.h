// Shared by the LZSS tests, the fuzz targets and the benchmark: running the coder over byte
// arrays, and a database-like text to compress.
#pragma once

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "db/CompressionStreams.h"
#include "db/LzssCoder.h"

namespace lzss_test {

inline QByteArray compressSync(const QByteArray& in, bool* ok = nullptr) {
  QByteArray src = in, dst;
  QBuffer inBuf(&src), outBuf(&dst);
  inBuf.open(QIODevice::ReadOnly);
  outBuf.open(QIODevice::WriteOnly);
  const bool r = CTLZSSLogic::Compress(&inBuf, &outBuf);
  if (ok) *ok = r;
  return dst;
}

inline QByteArray expandSync(const QByteArray& in, bool* ok = nullptr) {
  QByteArray src = in, dst;
  QBuffer inBuf(&src), outBuf(&dst);
  inBuf.open(QIODevice::ReadOnly);
  outBuf.open(QIODevice::WriteOnly);
  const bool r = CTLZSSLogic::Expand(&inBuf, &outBuf);
  if (ok) *ok = r;
  return dst;
}

// Compresses through the threaded stream, feeding it in writes of the given sizes in turn.
inline QByteArray compressStream(const QByteArray& in, const std::vector<int>& writeSizes = {65536},
                                 bool* ok = nullptr) {
  QByteArray dst;
  QBuffer outBuf(&dst);
  outBuf.open(QIODevice::WriteOnly);
  bool good = true;
  {
    CTLZSSCompressorStream stream(&outBuf);
    qint64 pos = 0;
    for (size_t k = 0; pos < in.size(); ++k) {
      const qint64 n = std::min<qint64>(writeSizes[k % writeSizes.size()], in.size() - pos);
      if (stream.write(in.constData() + pos, n) != n) good = false;
      pos += n;
    }
    if (!stream.Done()) good = false;
  }
  if (ok) *ok = good;
  return dst;
}

struct Expanded {
  QByteArray data;
  bool readFailed = false;
  bool success = false;
  bool damaged = false;
};

// A byte array read as a sequential device, as a pipe or socket would give it: the expander
// stream cannot know its size, so it always expands on its worker thread.
class SequentialBytes : public QIODevice {
public:
  explicit SequentialBytes(QByteArray data) : v_data(std::move(data)) { open(ReadOnly); }
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char* p, qint64 n) override {
    n = std::min<qint64>(n, v_data.size() - v_pos);
    std::memcpy(p, v_data.constData() + v_pos, static_cast<size_t>(n));
    v_pos += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  QByteArray v_data;
  qint64 v_pos = 0;
};

// How the expander stream gets its input: a small buffer in memory, which it expands on the
// reading thread, or a sequential device, which it expands on its worker.
enum class Expansion { InPlace, Threaded };

inline Expanded expandStream(const QByteArray& in, qint64 readSize = 16384,
                             Expansion how = Expansion::InPlace) {
  QByteArray src = in;
  QBuffer buffer(&src);
  buffer.open(QIODevice::ReadOnly);
  SequentialBytes sequential(in);
  QIODevice& inBuf = how == Expansion::InPlace ? static_cast<QIODevice&>(buffer) : sequential;
  CTLZSSExpanderStream stream(&inBuf);
  Expanded r;
  std::vector<char> chunk(static_cast<size_t>(readSize));
  for (;;) {
    const qint64 n = stream.read(chunk.data(), readSize);
    if (n < 0) {
      r.readFailed = true;
      break;
    }
    r.data.append(chunk.data(), n);
    if (n < readSize) break;
  }
  r.success = stream.Success();
  r.damaged = stream.Damaged();
  return r;
}

inline QByteArray fromVector(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}
inline std::vector<std::uint8_t> toVector(const QByteArray& a) {
  return std::vector<std::uint8_t>(a.begin(), a.end());
}

inline QByteArray randomBytes(qsizetype n, unsigned seed) {
  std::mt19937 rng(seed);
  QByteArray a(n, '\0');
  for (auto& c : a) c = static_cast<char>(rng() & 0xFF);
  return a;
}

// Text in the shape of a database file: table and field declarations, then record lines of
// integers, reals and counted strings, CR LF line ends.
inline QByteArray databaseLikeText(qsizetype size, unsigned seed = 7) {
  std::mt19937 rng(seed);
  static const char* const words[] = {
      "Indoor", "Outdoor", "Cassette", "Ducted", "Wall", "Floor", "Ceiling",  "Module", "Branch",
      "Kit",    "Pipe",    "Liquid",   "Gas",    "Heat", "Cool",  "Capacity", "Power",  "Fan"};
  std::string s = "KZJ100\r\n";
  int table = 0;
  while (static_cast<qsizetype>(s.size()) < size) {
    ++table;
    const std::string name = "Tbl_Duv" + std::string(words[rng() % 18]) + words[rng() % 18];
    s += "5 " + std::to_string(name.size()) + " " + name + " " + std::to_string(table) + "\r\n";
    const int fields = 3 + static_cast<int>(rng() % 8);
    for (int f = 0; f < fields; ++f) {
      const std::string fld = "Fld_" + std::string(words[rng() % 18]) + std::to_string(f);
      s +=
          "5 " + std::to_string(fld.size()) + " " + fld + " " + std::to_string(rng() % 12) + "\r\n";
    }
    s += "0\r\n";
    const int records = 20 + static_cast<int>(rng() % 200);
    s += "2 " + std::to_string(table) + " 2 0 2 " + std::to_string(records) + " 2 " +
         std::to_string(records) + "\r\n";
    for (int r = 1; r <= records; ++r) {
      s += "2 " + std::to_string(r);
      for (int f = 1; f < fields; ++f) {
        switch (rng() % 3) {
          case 0:
            s += " 2 " + std::to_string(static_cast<int>(rng() % 100000) - 500);
            break;
          case 1:
            s += " 3 " + std::to_string(rng() % 1000) + "." + std::to_string(rng() % 100);
            break;
          default: {
            const std::string text = std::string(words[rng() % 18]) + " " + words[rng() % 18] +
                                     "-" + std::to_string(rng() % 500);
            s += " 10 " + std::to_string(text.size()) + " " + text;
          }
        }
      }
      s += "\r\n";
    }
  }
  s.resize(static_cast<size_t>(size));
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace lzss_test
