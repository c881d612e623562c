@ CRC-32 by bytes, for flash that is 8 bits wide.
@   r0 table, r1 address, r2 end, r3 CRC register (in and out), r6 = 0xFF

        .include "thumb.inc"

        ldrb    r5, [r1]
        adds    r1, #1
        eors    r5, r3
        ands    r5, r6
        lsls    r5, r5, #2
        ldr     r5, [r0, r5]
        lsrs    r3, r3, #8
        eors    r3, r5
        cmp     r1, r2
        blo     start
        .short  0                       @ room for the breakpoint
