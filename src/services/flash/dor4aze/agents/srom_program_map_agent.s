@ As srom_program_agent, but leaves erased every row whose bit is set in the map that the parameter block names.
@ Bits 23 to 12 of the result count the rows that were dealt with.
@   r0 parameter block, r1 flash address, r2 data in RAM, r3 length in bytes

        .include "srom.inc"

        .equ    STATUS, 16              @ locals, above the request
        .equ    INDEX,  20

        sub     sp, #24
        row_size_word
        succeed
        str     r5, [sp, #STATUS]
        movs    r6, #0
        str     r6, [sp, #INDEX]
        cmp     r3, #0
        beq     done

row:    ldr     r4, [r0, #PARAM_MAP]    @ r6 = the row's index
        lsrs    r5, r6, #3
        ldrb    r4, [r4, r5]
        movs    r5, #7
        ands    r5, r6
        lsrs    r4, r5
        lsrs    r4, r4, #1              @ carry = the row's bit
        bcs     skip
        program_row
        str     r5, [sp, #STATUS]
        cmp     r6, #SUCCESS
        bne     done
skip:   ldr     r6, [sp, #INDEX]
        adds    r6, #1
        str     r6, [sp, #INDEX]
        next_row row

done:   ldr     r6, [sp, #INDEX]
        lsls    r6, r6, #20
        lsrs    r6, r6, #8
        ldr     r5, [sp, #STATUS]
        orrs    r5, r6
        return  24
        finish  238
