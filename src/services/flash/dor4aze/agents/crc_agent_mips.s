# CRC-32 by words, for MIPS32.
#   $1 table, $3 CRC register (in and out), $4 address of the first word, $5 address of the last
# For a big-endian target the driver exchanges words 1 and 25, and 9 and 17.

        .set    noreorder
        .set    noat

# Takes the byte at this shift of $6 into the CRC.
.macro  step shift
        srl     $7, $6, \shift          # words 1, 9, 17 and 25
        xor     $7, $7, $3
        andi    $7, $7, 0xFF
        sll     $7, $7, 2
        addu    $7, $7, $1
        lw      $7, 0($7)
        srl     $3, $3, 8
        xor     $3, $3, $7
.endm

1:      lw      $6, 0($4)
        step    0
        step    8
        step    16
        step    24
        bne     $4, $5, 1b
        addiu   $4, $4, 4               # in the delay slot
2:      b       2b
