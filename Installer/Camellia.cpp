/*
 * Wraps an OpenSSL cipher context set up for Camellia-256 in ECB, created in the constructor and
 * freed in the destructor, that transforms a buffer in place 16 bytes at a time.
 */
#include "Camellia.h"

#include <new>
#include <stdexcept>

CCamellia256::CCamellia256(const uint8_t* key, bool encrypt)
    : m_ctx(EVP_CIPHER_CTX_new())
{
    if (!m_ctx) throw std::bad_alloc();
    if (EVP_CipherInit_ex(m_ctx, EVP_camellia_256_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
        // The destructor does not run when the constructor throws, so the context is freed here.
        EVP_CIPHER_CTX_free(m_ctx);
        throw std::runtime_error("Camellia-256 is not available");
    }
    // The body is whole blocks without padding.
    EVP_CIPHER_CTX_set_padding(m_ctx, 0);
}

CCamellia256::~CCamellia256()
{
    EVP_CIPHER_CTX_free(m_ctx);
}

void CCamellia256::Blocks(uint8_t* data, size_t size)
{
    if (size % BLOCK_SIZE != 0) throw std::invalid_argument("Camellia: partial block");
    for (size_t at = 0; at < size; at += BLOCK_SIZE) {
        int out = 0;
        // With padding off, each 16-byte input must give exactly 16 bytes out; anything else
        // counts as failure.
        if (EVP_CipherUpdate(m_ctx, data + at, &out, data + at, BLOCK_SIZE) != 1 || out != BLOCK_SIZE)
            throw std::runtime_error("Camellia: block transform failed");
    }
}
