// Resource identifiers of the Windows front-end.
#pragma once

#define IDI_BRONTEL 1
#define IDB_HELP 2
