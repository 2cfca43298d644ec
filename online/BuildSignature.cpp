/*
 * Checks a file's bytes against a detached signature stored beside it. VerifyFile reads the
 * signature and then the data through ReadFile, and hands both to Verify, which calls libsodium.
 * ParseKey turns hexadecimal text into the key that callers pass in. No state is kept between
 * calls, and a failed parse or read leaves its output zeroed or empty.
 */
#include "online/BuildSignature.h"

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BuildSignature {

bool ParseKey(const std::string& szHex, PublicKey& key) {
  key.fill(0);
  if (szHex.size() != 2 * kPublicKeyBytes) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < kPublicKeyBytes; ++i) {
    const int hi = nibble(szHex[2 * i]), lo = nibble(szHex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      key.fill(0);
      return false;
    }
    // The digits "7f" give 7 * 16 + 15 = 127.
    key[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

bool Verify(const unsigned char* pData, std::size_t nSize, const unsigned char* pSignature,
            std::size_t nSignatureSize, const PublicKey& key) {
  // sodium_init answers 1 when the library is already running, so just a negative result means
  // failure.
  if (nSignatureSize != kSignatureBytes || sodium_init() < 0) return false;
  return crypto_sign_verify_detached(pSignature, pData, nSize, key.data()) == 0;
}

bool ReadFile(const std::string& szPath, std::vector<unsigned char>& data) {
  data.clear();
  const int fd = ::open(szPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Asked of the open descriptor, so the file measured is the file read even if the path is
  // replaced meanwhile.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < data.size()) {
      const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        ok = false;
      else
        done += static_cast<std::size_t>(n);
    }
    // A file that grew while it was read is not the file that was measured.
    unsigned char extra = 0;
    if (ok && ::read(fd, &extra, 1) != 0) ok = false;
  }
  ::close(fd);
  if (!ok) data.clear();
  return ok;
}

bool VerifyFile(const std::string& szPath, const PublicKey& key, std::vector<unsigned char>& data) {
  std::vector<unsigned char> signature;
  if (!ReadFile(szPath + ".sig", signature) || !ReadFile(szPath, data)) {
    data.clear();
    return false;
  }
  if (!Verify(data.data(), data.size(), signature.data(), signature.size(), key)) {
    // The bytes are already in data here; clearing them keeps unverified content from a caller
    // that ignores the result.
    data.clear();
    return false;
  }
  return true;
}

}  // namespace BuildSignature
