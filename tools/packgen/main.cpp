// packgen: writes a test pack from a description file and lists the files an install must produce.
//
//   packgen DESCRIPTION OUT_FOLDER [--corrupt FIELD=VALUE]... [--expected FOLDER]
//
// Description lines ("\t" in text lines stands for a tab):
//   block_size N | blocks_per_volume N | version T | pack_folder T | data_folder T | product T
//   text LINE                        a line of the setting file's text section
//   license LINE                     a line of License.txt, written beside the setting file
//   dir NAME PARENT                  the next directory (the root is directory 0)
//   file DIR NAME SIZE               one file in directory DIR
//   files DIR PREFIX COUNT SIZE      COUNT files PREFIX0000.bin, ... of SIZE bytes
// The manifest (OUT_FOLDER/manifest.txt) holds "size<TAB>seed<TAB>path" per file;
// --expected writes the files themselves, as an install must produce them.
#include "PackGen.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string Unescape(std::string text)
{
    for (size_t at = text.find("\\t"); at != std::string::npos; at = text.find("\\t", at + 1)) text.replace(at, 2, "\t");
    return text;
}

packgen::Pack ReadDescription(std::istream& in)
{
    packgen::Pack pack;
    pack.text.clear();
    std::string line;
    uint32_t seed = 1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, rest;
        words >> key;
        std::getline(words >> std::ws, rest);
        std::istringstream args(rest);
        if (key.empty() || key[0] == '#') continue;
        if (key == "block_size") pack.blockSize = std::stoul(rest);
        else if (key == "blocks_per_volume") pack.blocksPerVolume = std::stoul(rest);
        else if (key == "version") pack.version = rest;
        else if (key == "pack_folder") pack.packFolder = rest;
        else if (key == "data_folder") pack.dataFolder = rest;
        else if (key == "product") pack.productName = rest;
        else if (key == "text") pack.text += Unescape(rest) + "\n";
        else if (key == "license") pack.license += rest + "\n";
        else if (key == "dir") {
            packgen::Dir dir;
            args >> dir.name >> dir.parent;
            pack.dirs.push_back(dir);
        } else if (key == "file") {
            packgen::File file;
            args >> file.dir >> file.name >> file.size;
            file.seed = seed++;
            pack.files.push_back(file);
        } else if (key == "files") {
            int dir, count;
            std::string prefix;
            uint32_t size;
            args >> dir >> prefix >> count >> size;
            for (int i = 0; i < count; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "%04d.bin", i);
                pack.files.push_back({dir, prefix + name, size, seed++});
            }
        } else {
            throw std::invalid_argument("packgen: unknown line: " + line);
        }
    }
    if (pack.text.empty()) pack.text = "\n";
    return pack;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: packgen DESCRIPTION OUT_FOLDER [--corrupt FIELD=VALUE]... [--expected FOLDER]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("packgen: cannot read ") + argv[1]);
        packgen::Pack pack = ReadDescription(in);
        std::string expected;
        for (int i = 3; i + 1 < argc; i += 2) {
            std::string arg = argv[i + 1];
            if (std::string(argv[i]) == "--expected") {
                expected = arg;
                continue;
            }
            size_t eq = arg.find('=');
            if (std::string(argv[i]) != "--corrupt" || eq == std::string::npos) throw std::invalid_argument("packgen: bad option " + arg);
            pack.corruptions.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
        }
        std::string out = argv[2];
        packgen::Write(pack, out);
        if (!expected.empty()) packgen::WriteExpected(pack, expected);
        std::ofstream manifest(out + "/manifest.txt");
        for (const packgen::Expected& e : packgen::Manifest(pack)) manifest << e.size << '\t' << e.seed << '\t' << e.path << '\n';
        std::cout << "volumes " << packgen::VolumeCount(pack) << ", payload " << packgen::PayloadSize(pack) << " bytes\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
