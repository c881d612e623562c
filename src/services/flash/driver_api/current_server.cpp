#include "services/flash/driver_api/current_server.h"

constinit FlashDriver_server_Impl* current_flash_server = nullptr;
