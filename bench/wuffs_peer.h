/* wuffs_peer.h -- the benchmark's way into Wuffs' GIF decoder (wuffs_peer.c). */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bytes of the decoder's state, which the caller provides. */
size_t wuffsPeerStateSize(void);

/* Decodes the first frame of the file into indices, a width x height screen of 8-bit colour
 * indices, one byte per pixel; returns 1 on success, 0 on any failure. */
int wuffsPeerDecode(void* state, const uint8_t* file, size_t size, uint8_t* indices, uint32_t width,
                    uint32_t height);

#ifdef __cplusplus
}
#endif
