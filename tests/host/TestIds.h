#pragma once
// Names shared by the host tests and their test-only add-in and package DLLs.
#include <windows.h>

// The add-in's class: {5B1C6F0E-3F7A-4C1E-9E55-7A0D2B3C4D11}.
constexpr CLSID CLSID_HostTestAddIn = {
    0x5b1c6f0e, 0x3f7a, 0x4c1e, {0x9e, 0x55, 0x7a, 0x0d, 0x2b, 0x3c, 0x4d, 0x11}};
constexpr char kTestAddInProgId[] = "HostTest.AddIn.1";
constexpr char kTestAddInFile[] = "hosttest_addin.dll";
constexpr char kTestPackageFile[] = "hosttest.pkg";

// Both DLLs append what happens to them to this REG_SZ value ("InitPackage;OnConnection 1;...").
constexpr char kTestKey[] = "Software\\HostTest";
constexpr char kCallsValue[] = "Calls";
// REG_DWORD: 0 makes the add-in report FALSE from OnConnection.
constexpr char kConnectValue[] = "Connect";
