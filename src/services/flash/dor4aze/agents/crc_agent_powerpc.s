# CRC-32 by words, for 32-bit PowerPC.
#   r1 table, r3 CRC register (in and out), r4 address of the first word, r5 address of the last
# For a big-endian target the driver exchanges words 1 and 19, and 7 and 13.

# Takes the byte at this shift of r6 into the CRC.
.macro  step shift
        rlwinm  %r7, %r6, (32 - \shift) & 31, \shift, 31        # shift right: words 1, 7, 13 and 19
        xor     %r7, %r7, %r3
        rlwinm  %r7, %r7, 2, 22, 29                             # the low byte, times 4
        lwzx    %r7, %r1, %r7
        srwi    %r3, %r3, 8
        xor     %r3, %r3, %r7
.endm

1:      lwz     %r6, 0(%r4)
        step    0
        step    8
        step    16
        step    24
        cmplw   %r4, %r5
        addi    %r4, %r4, 4
        bne     1b
        nop
2:      b       2b
