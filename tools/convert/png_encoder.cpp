#include "png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// How the image data is compressed. No filter: the PNG filters predict a
// byte from its neighbours, which says nothing for palette indices, and
// they only cost time. Deflate at level 7 with the largest hash memory, and
// matches taken up to their longest (258 bytes) before the search stops:
// glyph rows repeat a few hundred bytes apart, and blank stretches run long,
// which this finds more often than the default level for about the same time.
constexpr int kLevel = 7;
constexpr int kMemoryLevel = 9;
constexpr int kGoodLength = 8, kMaxLazy = 32, kNiceLength = 258, kMaxChain = 256;
constexpr int kWindowBits = 15;  // the 32 KiB window PNG readers expect
constexpr size_t kWindow = size_t{1} << kWindowBits;

// Bands go to the threads in groups of this many; each group is a stretch
// of the deflate stream of its own, primed with the 32 KiB before it, so
// the file does not depend on the number of threads.
constexpr size_t kBandsAGroup = 16;
constexpr unsigned kMostThreads = 8;

void PutBigEndian(Bytes& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                           static_cast<char>(value)};
    out.append(bytes, 4);
}

void PutChunk(Bytes& out, const char* type, const uint8_t* data, size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32_z(crc, data, size);
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

// One group's stretch of the stream: its compressed bytes (ending on a byte
// boundary, or with the final block for the last group), the Adler-32 of
// its raw bytes and their length.
struct Stretch {
    Bytes Compressed;
    uLong Adler = 1;
    size_t RawBytes = 0;
    bool Failed = false;
};

class StretchWriter {
public:
    explicit StretchWriter(const IndexedPicture& picture)
        : picture_(picture), rowBytes_(RowBytes(picture.Width)),
          bandBytes_((rowBytes_ + 1) * picture.BandRows), rows_(rowBytes_ * picture.BandRows),
          raw_(bandBytes_) {}

    void Write(size_t group, Stretch& stretch) {
        z_stream stream{};
        if (deflateInit2(&stream, kLevel, Z_DEFLATED, -kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
            stretch.Failed = true;
            return;
        }
        deflateTune(&stream, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
        const size_t first = group * kBandsAGroup;
        const size_t end = std::min(picture_.Bands, first + kBandsAGroup);
        if (first > 0) {
            // The window the stream has at this point: the last bytes of the
            // band before.
            Draw(first - 1);
            const size_t primed = std::min(kWindow, bandBytes_);
            deflateSetDictionary(&stream, raw_.data() + bandBytes_ - primed, static_cast<uInt>(primed));
        }
        const bool last = end == picture_.Bands;
        for (size_t band = first; band < end && !stretch.Failed; ++band) {
            Draw(band);
            stretch.Adler = adler32_z(stretch.Adler, raw_.data(), bandBytes_);
            stretch.RawBytes += bandBytes_;
            const int flush = band + 1 < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            stretch.Failed = !Compress(stream, flush, stretch.Compressed);
        }
        deflateEnd(&stream);
    }

private:
    // The band's rows, each after its filter byte (0: none).
    void Draw(size_t band) {
        picture_.DrawBand(band, rows_.data());
        for (size_t row = 0; row < picture_.BandRows; ++row) {
            uint8_t* out = raw_.data() + row * (rowBytes_ + 1);
            out[0] = 0;
            std::copy_n(rows_.data() + row * rowBytes_, rowBytes_, out + 1);
        }
    }

    bool Compress(z_stream& stream, int flush, Bytes& out) {
        stream.next_in = raw_.data();
        stream.avail_in = static_cast<uInt>(bandBytes_);
        uint8_t buffer[65536];
        for (;;) {
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            const int result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) return false;
            out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_out != 0) return true;
        }
    }

    const IndexedPicture& picture_;
    const size_t rowBytes_;
    const size_t bandBytes_;
    std::vector<uint8_t> rows_;
    std::vector<uint8_t> raw_;
};

void PutHeader(Bytes& out, const IndexedPicture& picture, uint32_t height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.append(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    Bytes header;
    PutBigEndian(header, picture.Width);
    PutBigEndian(header, height);
    header += static_cast<char>(4);  // bits a pixel
    header += static_cast<char>(3);  // indexed colour
    header.append(3, '\0');          // deflate, adaptive filtering (each row's filter byte), no interlace
    PutChunk(out, "IHDR", reinterpret_cast<const uint8_t*>(header.data()), header.size());
    uint8_t palette[16 * 3];
    for (int i = 0; i < 16; ++i) {
        palette[i * 3] = static_cast<uint8_t>(picture.Palette[i] >> 16);
        palette[i * 3 + 1] = static_cast<uint8_t>(picture.Palette[i] >> 8);
        palette[i * 3 + 2] = static_cast<uint8_t>(picture.Palette[i]);
    }
    PutChunk(out, "PLTE", palette, sizeof palette);
}

}  // namespace

Bytes EncodeIndexedPng(const IndexedPicture& picture) {
    const uint64_t height = static_cast<uint64_t>(picture.BandRows) * picture.Bands;
    if (picture.Width == 0 || picture.Width > kMostPngRows || height == 0 || height > kMostPngRows) return Bytes{};
    const size_t groups = (picture.Bands + kBandsAGroup - 1) / kBandsAGroup;
    std::vector<Stretch> stretches(groups);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        StretchWriter writer(picture);
        for (size_t group; (group = next.fetch_add(1)) < groups;) writer.Write(group, stretches[group]);
    };
    const unsigned threads =
        static_cast<unsigned>(std::min<size_t>({groups, std::max(1u, std::thread::hardware_concurrency()), kMostThreads}));
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    Bytes out;
    PutHeader(out, picture, static_cast<uint32_t>(height));
    // The zlib stream over the IDAT chunks: its header (deflate, 32 KiB
    // window, a level above the default), the stretches, the Adler-32 of all.
    static const uint8_t kZlibHeader[2] = {0x78, 0xDA};
    PutChunk(out, "IDAT", kZlibHeader, sizeof kZlibHeader);
    uLong adler = 1;
    for (const Stretch& stretch : stretches) {
        if (stretch.Failed) return Bytes{};
        PutChunk(out, "IDAT", reinterpret_cast<const uint8_t*>(stretch.Compressed.data()), stretch.Compressed.size());
        adler = adler32_combine(adler, stretch.Adler, static_cast<z_off_t>(stretch.RawBytes));
    }
    Bytes trailer;
    PutBigEndian(trailer, static_cast<uint32_t>(adler));
    PutChunk(out, "IDAT", reinterpret_cast<const uint8_t*>(trailer.data()), trailer.size());
    PutChunk(out, "IEND", kZlibHeader, 0);
    return out;
}
