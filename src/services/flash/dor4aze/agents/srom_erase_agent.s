@ Erases one sector through the system ROM.
@   r0 parameter block, r1 flash address

        .include "srom.inc"

        sub     sp, #8
        request ERASE_SECTOR, 1
        str     r1, [sp, #4]
        call_rom
        return  8
        finish  94
