// A stand-in for a program the launcher starts (mstsc, explorer): appends
// its command line, as it was given, to the file NORVANE_RECORD names.
#include <windows.h>

#include <cstdio>

int main() {
    wchar_t record[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"NORVANE_RECORD", record, MAX_PATH) == 0) {
        return 1;
    }
    FILE* file = _wfopen(record, L"a");
    if (file == nullptr) {
        return 1;
    }
    std::fprintf(file, "%ls\n", GetCommandLineW());
    std::fclose(file);
    return 0;
}
