@ Asks the system ROM whether a range of work flash is erased.
@   r0 parameter block, r1 flash address, r2 number of words

        .include "srom.inc"

        sub     sp, #16
        request BLANK_CHECK, 0
        str     r1, [sp, #4]
        subs    r2, #1
        str     r2, [sp, #8]
        call_rom
        return  16
        finish  98
