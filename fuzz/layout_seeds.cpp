// layout_seeds.cpp -- writes the layout fuzzer's starting files into the
// folder named on the command line: every shipped layout (the game's own
// form), and small files of KMahjongg's and GNOME Mahjongg's forms written
// here, the map file once with a map asked for after a NUL.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

static void write(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) {
        fprintf(stderr, "layout_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: layout_seeds FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    for (const auto &entry : std::filesystem::directory_iterator(PAGODA_DATA_DIR "/layouts")) {
        std::ifstream in(entry.path(), std::ios::binary);
        write(folder + "/" + entry.path().filename().string(),
              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    write(folder + "/kmahjongg.layout", "kmahjongg-layout-v1.1\n# size\nw6\nh4\nd2\n121212\n434343\n..12..\n..43..\n"
                                        "......\n1212..\n4343..\n......\n");
    const std::string map =
        "<?xml version=\"1.0\"?>\n<!-- two maps -->\n<mahjongg>\n"
        "  <map name=\"Small &amp; Low\" scorename=\"small\">\n"
        "    <row y=\"0\" left=\"0\" right=\"2\"/>\n    <tile x=\"1\" y=\"1\"/>\n"
        "    <layer z=\"1\">\n      <tile x=\"1\" y=\"0.5\"/>\n    </layer>\n"
        "    <column x=\"3\" top=\"0\" bottom=\"1\" z=\"0\"/>\n    <tile x='4' y='1'/>\n  </map>\n"
        "  <map name=\"Second\" scorename=\"second\">\n"
        "    <block left=\"0\" right=\"1\" top=\"0\" bottom=\"1\"/>\n  </map>\n</mahjongg>\n";
    write(folder + "/maps.xml", map);
    write(folder + "/maps-second.xml", map + std::string(1, '\0') + "second");
    return 0;
}
