@ CRC-32 by halfwords, in the Thumb of ARMv4T.
@   r0 table, r1 address, r2 end, r3 CRC register (in and out), r6 = 0xFF
@ For a big-endian target the driver exchanges halfwords 2 and 9.

        .include "thumb.inc"

@ Takes the low byte of r5 into the CRC.
.macro  step
        eors    r5, r3
        ands    r5, r6
        lsls    r5, r5, #2
        ldr     r5, [r0, r5]
        lsrs    r3, r3, #8
        eors    r3, r5
.endm

        ldrh    r4, [r1]
        adds    r1, #2
        lsls    r5, r4, #0              @ halfword 2
        step
        lsrs    r5, r4, #8              @ halfword 9
        step
        cmp     r1, r2
        blo     start
        finish  38
