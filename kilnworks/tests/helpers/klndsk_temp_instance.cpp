// A second running instance for the temporary-file tests: registers files and a folder in the given
// temporary folder, prints their paths and "ready", and keeps them until its standard input closes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "klndsk/CTempFileContainer.h"
#include "klndsk/TextConversion.h"
#include "zimra/Create.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: klndsk_temp_instance TEMPFOLDER\n");
        return 2;
    }
    using namespace klndsk;
    const std::string folder = argv[1];
    zimra::P<CTempFileContainer> container =
        zimra::create<CTempFileContainer>(std::u16string(u"Software\\Corvane\\Corvane Kiln Works 27"));
    container->SetTempFolder(Utf8ToWide(folder));
    const std::string numbered = WideToUtf8(container->GetTempFileFor(u"preview"));
    std::ofstream(numbered) << "in use";
    const std::string unique = WideToUtf8(CStringFromString(container->CreateUniquePath(u"kw_", u".tmp")));
    const std::string own = folder + "/instance-folder/";
    ::mkdir(own.c_str(), 0700);
    std::ofstream(own + "inside.txt") << "in use";
    container->RegisterFolder(Utf8ToWide(own));
    std::cout << numbered << "\n" << unique << "\n" << own << "\nready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
