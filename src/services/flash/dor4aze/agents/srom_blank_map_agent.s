@ Asks the system ROM about each word of work flash, and sets its bit in the map when it is erased, else clears it.
@   r0 parameter block, r1 flash address, r2 map in RAM, r3 number of words

        .include "srom.inc"

        sub     sp, #16
        movs    r7, #1                  @ the word's bit within the byte at r2
        cmp     r3, #0
        beq     mapped

word:   request BLANK_CHECK, 0
        str     r1, [sp, #4]
        movs    r5, #0
        str     r5, [sp, #8]
        call_rom
        ldrb    r4, [r2]
        orrs    r4, r7
        cmp     r6, #SUCCESS
        beq     store
        uxtb    r6, r5
        cmp     r6, #NOT_ERASED
        bne     done
        bics    r4, r7
store:  strb    r4, [r2]

        lsls    r7, r7, #1
        uxtb    r7, r7
        cmp     r7, #0
        bne     next
        movs    r7, #1
        adds    r2, #1
next:   adds    r1, #4
        subs    r3, #1
        bne     word

mapped: succeed
done:   return  16
        finish  210
