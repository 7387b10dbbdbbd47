// Camellia-256 in ECB, one 16-byte block at a time: the cipher of the setting file.
#pragma once

#include <cstddef>
#include <cstdint>

#include <openssl/evp.h>

class CCamellia256 {
public:
    static constexpr size_t KEY_SIZE = 32;
    static constexpr size_t BLOCK_SIZE = 16;

    // key: KEY_SIZE bytes. encrypt false gives the decrypting schedule.
    CCamellia256(const uint8_t* key, bool encrypt);
    ~CCamellia256();
    CCamellia256(const CCamellia256&) = delete;
    CCamellia256& operator=(const CCamellia256&) = delete;

    // Transforms size bytes in place, block by block; size must be a multiple of BLOCK_SIZE.
    void Blocks(uint8_t* data, size_t size);

private:
    EVP_CIPHER_CTX* m_ctx;
};
