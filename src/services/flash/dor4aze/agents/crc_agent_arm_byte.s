@ CRC-32 by bytes, for flash that is 8 bits wide.
@   r0 table, r1 address, r2 end, r3 CRC register (in and out), r6 = 0xFF

        .include "crc_thumb.inc"

        ldrb    r5, [r1]
        adds    r1, #1
        step
        cmp     r1, r2
        blo     start
        .short  0                       @ room for the breakpoint
