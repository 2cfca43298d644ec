#pragma once
// Ed25519 detached signatures of published builds, shared by the program and its updater
// (plain C++, no Qt): a build is accepted only when the 64-byte signature in the file beside
// it (its path with ".sig" appended) verifies against the public key built into both.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace BuildSignature {

inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSignatureBytes = 64;
using PublicKey = std::array<unsigned char, kPublicKeyBytes>;

// The key of 64 hexadecimal digits; false (and the key zero) for anything else.
bool ParseKey(const std::string& szHex, PublicKey& key);
// Whether the signature verifies the data against the key (false for a signature of the
// wrong length or when the signature library cannot start).
bool Verify(const unsigned char* pData, std::size_t nSize, const unsigned char* pSignature,
            std::size_t nSignatureSize, const PublicKey& key);
// Reads a whole regular file without following a link; false when it cannot.
bool ReadFile(const std::string& szPath, std::vector<unsigned char>& data);
// The file and its ".sig" verified against the key; the file's bytes in data.
bool VerifyFile(const std::string& szPath, const PublicKey& key, std::vector<unsigned char>& data);

}  // namespace BuildSignature
