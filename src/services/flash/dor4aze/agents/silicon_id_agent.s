@ Returns the silicon id in the upper half of r0 and the family id in the lower. It waits for success only, so a ROM
@ that refuses leaves it to the time limit.
@   r0 parameter block

        .include "srom.inc"

@ \result = the 16-bit id of this kind.
.macro  read_id kind, result
        request SILICON_ID, \kind
        post
5:      ldr     r5, [sp]
        lsrs    r6, r5, #28
        cmp     r6, #SUCCESS
        bne     5b
        uxth    \result, r5
.endm

        sub     sp, #8
        read_id 0, r7
        read_id 1, r5
        lsls    r5, r5, #16
        orrs    r5, r7
        return  8
        finish  146
