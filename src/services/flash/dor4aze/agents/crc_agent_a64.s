// CRC-32 by bytes, for 64-bit ARM.
//   x0 address, x1 length in bytes, x2 table; the CRC register ends in w0

        mov     w3, #0xFFFFFFFF
        cbz     x1, 2f
1:      ldrb    w4, [x0], #1
        eor     w4, w4, w3
        and     w4, w4, #0xFF
        ldr     w4, [x2, w4, uxtw #2]
        eor     w3, w4, w3, lsr #8
        subs    x1, x1, #1
        b.ne    1b
2:      mov     w0, w3
.rept   4                               // up to 60 bytes
        nop
.endr
3:      b       3b
