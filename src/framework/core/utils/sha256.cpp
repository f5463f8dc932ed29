#include "framework/core/utils/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace framework {

struct Sha256::Context {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(context); }
};

namespace {

// Failing here means the crypto library cannot allocate or lacks SHA-256: nothing to go on with.
void require(int ok) {
    if (ok != 1) throw std::runtime_error("SHA-256 is not available");
}

}  // namespace

Sha256::Sha256() : _context(std::make_unique<Context>()) {
    if (!_context->context) throw std::bad_alloc();
    require(EVP_DigestInit_ex(_context->context, EVP_sha256(), nullptr));
}

Sha256::~Sha256() = default;

void Sha256::addData(QByteArrayView bytes) {
    require(EVP_DigestUpdate(_context->context, bytes.data(), size_t(bytes.size())));
}

QByteArray Sha256::result() {
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int size = 0;
    require(EVP_DigestFinal_ex(_context->context, reinterpret_cast<unsigned char*>(digest.data()),
                               &size));
    require(EVP_DigestInit_ex(_context->context, EVP_sha256(), nullptr));
    return digest;
}

QByteArray Sha256::hash(QByteArrayView bytes) {
    QByteArray digest(32, Qt::Uninitialized);
    require(EVP_Digest(bytes.data(), size_t(bytes.size()),
                       reinterpret_cast<unsigned char*>(digest.data()), nullptr, EVP_sha256(),
                       nullptr));
    return digest;
}

}  // namespace framework
