/* The format module's fixed reasons for a failed open and a failed read, which its string
   table holds and the native pcd2bmp prints in the same place. Plain macros: the resource
   compiler reads this file too. */
#pragma once

#define PCD_REASON_OPEN_FAILED "Cannot open file."
#define PCD_REASON_READ_FAILED "Error reading from file."
