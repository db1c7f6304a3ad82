#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "png_render.h"

namespace {

// The screen of the golden picture: every foreground on every background,
// and a row of the PC's glyphs.
Pages GoldenScreen() {
    Pages pages(1, BlankImage());
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            pages[0].Cells[bg][fg * 2] = Cell{static_cast<uint8_t>('A' + fg), static_cast<uint8_t>(bg << 4 | fg)};
            pages[0].Cells[bg][fg * 2 + 1] = Cell{0xDB, static_cast<uint8_t>(bg << 4 | fg)};
        }
    const uint8_t glyphs[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0E, 0x0F, 0x18, 0x19, 0x1E, 0x1F,
                              0xB0, 0xB1, 0xB2, 0xC9, 0xCD, 0xBB, 0xE3, 0xF1, 0xFB, 0x7F, 0x00, 0x9B};
    for (size_t i = 0; i < sizeof glyphs; ++i) pages[0].Cells[10][i] = Cell{glyphs[i], 0x1E};
    pages[0].Cells[23][79] = Cell{'Z', 0x8F};  // blink shows as the plain colour
    return pages;
}

// Decodes an RGB PNG into its pixels.
bool ReadPng(const std::string& path, std::vector<uint8_t>& pixels, png_uint_32& width, png_uint_32& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    width = image.width;
    height = image.height;
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

const std::string kGolden = std::string(TESSELA_TEST_DIR) + "/unit/convert/golden/colours.png";

}  // namespace

TEST(PngRender, MatchesTheGoldenPicturePixelForPixel) {
    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error << " (scripts/install-deps installs console-data)";
    const Bytes png = RenderPng(GoldenScreen(), *font);
    ASSERT_FALSE(png.empty());
    // A name of this process's own: test runs side by side must not share it.
    const std::string made = ::testing::TempDir() + "tessela-colours-" + std::to_string(getpid()) + ".png";
    std::ofstream(made, std::ios::binary) << png;
    if (std::getenv("TESSELA_UPDATE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << png;

    std::vector<uint8_t> expected, actual;
    png_uint_32 ew = 0, eh = 0, aw = 0, ah = 0;
    ASSERT_TRUE(ReadPng(kGolden, expected, ew, eh));
    ASSERT_TRUE(ReadPng(made, actual, aw, ah));
    ASSERT_EQ(aw, 640u);
    ASSERT_EQ(ah, 400u);
    ASSERT_EQ(ew, aw);
    ASSERT_EQ(eh, ah);
    size_t differing = 0;
    for (size_t i = 0; i < expected.size(); ++i) differing += expected[i] != actual[i];
    EXPECT_EQ(differing, 0u) << "picture written to " << made;
    std::remove(made.c_str());
}

TEST(PngRender, CellsTakeTheVgaPalette) {
    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    const std::vector<uint8_t> pixels = RenderPixels(GoldenScreen(), *font);
    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
        return pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2];
    };
    EXPECT_EQ(at(3 * 8 + 4, 8), 0x0000AA);          // a full block in blue on black
    EXPECT_EQ(at(29 * 8 + 4, 7 * 16 + 8), 0xFFFF55);  // yellow full block on light grey
    EXPECT_EQ(at(0, 7 * 16), 0xAAAAAA);             // the light grey background beside A
    EXPECT_EQ(at(22 * 8 + 4, 10 * 16 + 8), 0x0000AA);  // code 0 is a blank in its background
    EXPECT_EQ(at(639, 399), 0x000000);              // row 24 is not drawn
}

TEST(PngRender, PagesAreStacked) {
    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(RenderPixels(Pages(3, BlankImage()), *font).size(), 640u * 400 * 3 * 3);
}

TEST(PngRender, FontErrors) {
    std::string error;
    EXPECT_FALSE(LoadConsoleFont("/nonexistent/font.psf", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    EXPECT_FALSE(LoadConsoleFont(std::string(TESSELA_TEST_DIR) + "/CMakeLists.txt", error));
    EXPECT_NE(error.find("not a PSF"), std::string::npos);
}
