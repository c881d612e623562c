#pragma once

#include <cstdint>

// The machine code of the agents, as arrays of instruction units in the host's byte order. Each is made by
// scripts/agents from the assembly file of its name, which describes its registers.

#include "services/flash/dor4aze/agents/images/crc_agent_a64.inc"
#include "services/flash/dor4aze/agents/images/crc_agent_arm.inc"
#include "services/flash/dor4aze/agents/images/crc_agent_arm_byte.inc"
#include "services/flash/dor4aze/agents/images/crc_agent_blackfin.inc"
#include "services/flash/dor4aze/agents/images/crc_agent_coldfire.inc"
#include "services/flash/dor4aze/agents/images/crc_agent_mips.inc"
#include "services/flash/dor4aze/agents/images/crc_agent_powerpc.inc"
#include "services/flash/dor4aze/agents/images/program_loop_direct32.inc"
#include "services/flash/dor4aze/agents/images/program_loop_direct64.inc"
#include "services/flash/dor4aze/agents/images/program_loop_interleaved.inc"
#include "services/flash/dor4aze/agents/images/program_loop_retry.inc"
#include "services/flash/dor4aze/agents/images/program_loop_sector.inc"
#include "services/flash/dor4aze/agents/images/program_loop_twice.inc"
#include "services/flash/dor4aze/agents/images/sflash_row_agent.inc"
#include "services/flash/dor4aze/agents/images/silicon_id_agent.inc"
#include "services/flash/dor4aze/agents/images/srom_blank_check_agent.inc"
#include "services/flash/dor4aze/agents/images/srom_blank_map_agent.inc"
#include "services/flash/dor4aze/agents/images/srom_erase_agent.inc"
#include "services/flash/dor4aze/agents/images/srom_program_agent.inc"
#include "services/flash/dor4aze/agents/images/srom_program_map_agent.inc"
