#pragma once
// Resource identifiers of the module, shared by its resource scripts and its code.
// The error texts' identifiers double as the module's error identifiers (ErrorSlot.h).
#define IDS_ERR_OPEN 1
#define IDS_ERR_READ 2
#define IDS_ERR_MEMORY 3
#define IDS_ERR_HANDLE 4
#define IDS_PCD_FILTER 1000
