#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/renderer.h"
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
    // A file that unpacks to more than any console font (a gzip bomb, say)
    // is not read to its end.
    const std::string big = (std::filesystem::temp_directory_path() / ("big-font-" + std::to_string(getpid()))).string();
    std::ofstream(big).close();
    std::filesystem::resize_file(big, 5u << 20);
    EXPECT_FALSE(LoadConsoleFont(big, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    std::filesystem::remove(big);
}

namespace {

// Pages of every character in changing colours, blink and bright
// backgrounds among them: the same each run.
Pages MixedPages(size_t count) {
    Pages pages(count, BlankImage());
    uint32_t seed = 77;
    for (ScreenImage& page : pages)
        for (int row = 0; row < kPageRows; ++row)
            for (Cell& cell : page.Cells[row]) {
                seed = seed * 1103515245 + 12345;
                cell = Cell{static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 24)};
            }
    return pages;
}

// Reads a PNG of any height into RGB rows with libpng's own reader, its
// limits raised as far as the format goes.
bool DecodeTallPng(const Bytes& png, std::vector<uint8_t>& pixels, png_uint_32& width, png_uint_32& height) {
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = reader ? png_create_info_struct(reader) : nullptr;
    if (reader == nullptr || info == nullptr || setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        return false;
    }
    png_set_user_limits(reader, 0x7FFFFFFF, 0x7FFFFFFF);
    struct Source {
        const Bytes* Data;
        size_t At;
    } source{&png, 0};
    png_set_read_fn(reader, &source, [](png_structp p, png_bytep out, png_size_t length) {
        auto* from = static_cast<Source*>(png_get_io_ptr(p));
        if (from->At + length > from->Data->size()) png_error(p, "short");
        std::memcpy(out, from->Data->data() + from->At, length);
        from->At += length;
    });
    png_read_info(reader, info);
    png_set_palette_to_rgb(reader);
    png_set_packing(reader);
    png_read_update_info(reader, info);
    width = png_get_image_width(reader, info);
    height = png_get_image_height(reader, info);
    pixels.resize(static_cast<size_t>(width) * height * 3);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(reader, &pixels[static_cast<size_t>(y) * width * 3], nullptr);
    png_read_end(reader, nullptr);
    png_destroy_read_struct(&reader, &info, nullptr);
    return true;
}

}  // namespace

TEST(PngRender, EveryPageDecodesToTheDrawnPixels) {
    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    // The pages are compressed in groups that join into one stream: one page,
    // a group, a group and one more, several groups and a part.
    for (const size_t count : {size_t{1}, size_t{16}, size_t{17}, size_t{40}})
        for (const bool ice : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (ice ? " pages, bright backgrounds" : " pages"));
            const Pages pages = MixedPages(count);
            std::vector<uint8_t> decoded;
            png_uint_32 width = 0, height = 0;
            ASSERT_TRUE(DecodeTallPng(RenderPng(pages, *font, ice), decoded, width, height));
            EXPECT_EQ(width, 640u);
            EXPECT_EQ(height, 400u * count);
            EXPECT_TRUE(decoded == RenderPixels(pages, *font, ice));
        }
}

TEST(PngRender, PicturesTallerThanAMillionRows) {
    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    Pages pages(2501, BlankImage(0x1F));
    pages.back().Cells[23][79] = Cell{0xDB, 0x0E};  // a yellow block at the very end
    std::vector<uint8_t> decoded;
    png_uint_32 width = 0, height = 0;
    ASSERT_TRUE(DecodeTallPng(RenderPng(pages, *font), decoded, width, height));
    ASSERT_EQ(height, 2501u * 400);
    const auto at = [&](size_t x, size_t y) {
        const size_t i = (y * width + x) * 3;
        return decoded[i] << 16 | decoded[i + 1] << 8 | decoded[i + 2];
    };
    EXPECT_EQ(at(0, 0), 0x0000AA);                          // the blue of the first page
    EXPECT_EQ(at(635, 2500u * 400 + 23 * 16 + 8), 0xFFFF55);  // the last cell of the last page
    EXPECT_EQ(at(0, height - 1), 0x000000);                 // the black row below it
}

// Cells of 9 dots, as a VGA's 720x400 text mode shows them: the eight dots
// of the 8-dot picture, then a ninth that is the background, but for the
// line-drawing characters 0xC0-0xDF, which repeat their eighth dot.
TEST(PngRender, NineDotCellsRepeatTheEighthDotOfTheLineDrawingCharacters) {
    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    Pages pages(2, BlankImage(0x1E));
    const uint8_t characters[] = {0xC4, 0xC0, 0xDF, 0xDB, 0xBF, 0xB3, 0xE0, 'A', 0x00, 0xCD};
    for (int column = 0; column < 80; ++column)
        for (int row = 0; row < 24; ++row)
            pages[row % 2].Cells[row][column] = Cell{characters[(column + row) % 10], static_cast<uint8_t>(column * 3 + row)};
    std::vector<uint8_t> decoded;
    png_uint_32 width = 0, height = 0;
    for (const bool ice : {false, true}) {
        SCOPED_TRACE(ice ? "bright backgrounds" : "blink");
        ASSERT_TRUE(DecodeTallPng(RenderPng(pages, *font, ice, 9), decoded, width, height));
        EXPECT_EQ(width, 720u);
        EXPECT_EQ(height, 800u);
        const std::vector<uint8_t> nine = RenderPixels(pages, *font, ice, 9);
        EXPECT_TRUE(decoded == nine);
        const std::vector<uint8_t> eight = RenderPixels(pages, *font, ice, 8);
        const auto dot = [](const std::vector<uint8_t>& pixels, size_t w, size_t x, size_t y) {
            const size_t i = (y * w + x) * 3;
            return pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2];
        };
        for (size_t p = 0; p < pages.size(); ++p)
            for (int row = 0; row < 24; ++row)
                for (int column = 0; column < 80; ++column) {
                    const Cell cell = pages[p].Cells[row][column];
                    const int background = static_cast<int>(
                        platform::VgaPaletteTable[(cell.Attribute >> 4) & (ice ? 0x0F : 0x07)]);
                    const bool repeats = cell.Character >= 0xC0 && cell.Character <= 0xDF;
                    for (int y = 0; y < 16; ++y) {
                        const size_t line = p * 400 + static_cast<size_t>(row * 16 + y);
                        for (size_t x = 0; x < 8; ++x)
                            ASSERT_EQ(dot(nine, 720, static_cast<size_t>(column) * 9 + x, line),
                                      dot(eight, 640, static_cast<size_t>(column) * 8 + x, line));
                        const int ninth = dot(nine, 720, static_cast<size_t>(column) * 9 + 8, line);
                        ASSERT_EQ(ninth, repeats ? dot(eight, 640, static_cast<size_t>(column) * 8 + 7, line) : background)
                            << "character " << int(cell.Character) << " row " << row << " column " << column;
                    }
                }
    }
    // The line of a row of horizontal lines runs on unbroken.
    Pages line(1, BlankImage());
    for (int column = 0; column < 80; ++column) line[0].Cells[0][column] = Cell{0xC4, 0x07};
    const std::vector<uint8_t> pixels = RenderPixels(line, *font, false, 9);
    int lineRow = -1;
    for (int y = 0; y < 16 && lineRow < 0; ++y)
        if (pixels[(static_cast<size_t>(y) * 720 + 3) * 3] != 0) lineRow = y;
    ASSERT_GE(lineRow, 0);
    for (size_t x = 0; x < 720; ++x) EXPECT_NE(pixels[(static_cast<size_t>(lineRow) * 720 + x) * 3], 0) << x;
}
