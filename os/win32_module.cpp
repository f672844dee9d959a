// SPDX-License-Identifier: MIT
// The module entry of the Windows DLL.
//
// The process-wide objects of frame/globals.cpp are ordinary static objects of one
// translation unit: the run-time's DLL start-up constructs them in the order they are
// defined before it calls DllMain for the process attach, and destroys them in the reverse
// order after DllMain has seen the process detach. Without the platform's extension-module
// chain there is nothing to register (run-time classes register themselves as their records
// are constructed), so the entry accepts every notification: process and thread attach and
// detach alike.
//
// os/lindqar70.def adds the plain export name of GetCFileExceptionMsg.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
