@ CRC-32 by halfwords, in the Thumb of ARMv4T.
@   r0 table, r1 address, r2 end, r3 CRC register (in and out), r6 = 0xFF
@ For a big-endian target the driver exchanges halfwords 2 and 9.

        .include "crc_thumb.inc"

        ldrh    r4, [r1]
        adds    r1, #2
        lsls    r5, r4, #0              @ halfword 2
        step
        lsrs    r5, r4, #8              @ halfword 9
        step
        cmp     r1, r2
        blo     start
        finish  38
