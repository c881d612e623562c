@ Programs row after row through the system ROM, and stops at the first that fails.
@   r0 parameter block, r1 flash address, r2 data in RAM, r3 length in bytes

        .include "srom.inc"

        sub     sp, #16
        row_size_word
        succeed
        cmp     r3, #0
        beq     done
row:    program_row
        cmp     r6, #SUCCESS
        bne     done
        next_row row
done:   return  16
        finish  150
