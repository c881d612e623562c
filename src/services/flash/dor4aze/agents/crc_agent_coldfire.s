| CRC-32 by halfwords, for ColdFire.
|   d0 CRC register (in and out), d3 = 0xFF, a0 table, a1 address, a2 end

| Takes the low byte of \data into the CRC.
.macro  step data
        eor.l   %d0, \data
        and.l   %d3, \data
        move.l  (%a0, \data\().l*4), \data
        lsr.l   #8, %d0
        eor.l   \data, %d0
.endm

1:      move.w  (%a1)+, %d1
        move.l  %d1, %d2
        lsr.l   #8, %d2
        step    %d2
        step    %d1
        cmpa.l  %a2, %a1
        bcs.s   1b
.rept   4                               | up to 44 bytes
        nop
.endr
2:      bra.s   2b
