/*
 * Reads a video through FFmpeg, either from a path or from bytes in memory, and turns its pictures
 * into grey levels with times. Both constructors end in Open, which finds the video stream, fills
 * m_info from the container's figures and prepares a decoder limited to m_nMaxPixels. Decode then
 * seeks, feeds the stream's packets to the decoder and passes each converted picture to the
 * caller's function. The library objects live in CState, shared by Open and Decode and released
 * together. Failures leave as CPictureReadError, also from the constructors.
 */
#include "document/import/VideoReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include "document/WorkerThreads.h"

namespace {

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

std::string AvError(int nError) {
    char sz[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(nError, sz, sizeof sz);
    return sz;
}

// The libraries' own messages would go to the standard error, around ours.
void SilenceLibraries() {
    // A function's static is initialised once, even with several threads, so later readers don't
    // set the level again. The level holds for the whole process.
    static const bool bDone = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)bDone;
}

constexpr int kMemoryBufferBytes = 1 << 16;

// Each of the decoder's frame threads keeps a decoder state and pictures of its own, some 2 MB
// at 640 x 360: on 15 cores, 15 threads decode no faster than 8 and take 12 MB more.
constexpr int kMaxDecoderThreads = 8;

}  // namespace

// Owns the library objects for one reader. m_pState is complete before a constructor's body runs,
// so when Fail throws there, this destructor still frees whatever had been set up.
struct CVideoReader::CState {
    AVFormatContext* pFormat = nullptr;
    AVIOContext* pIo = nullptr;  // over memory
    AVCodecContext* pCodec = nullptr;
    SwsContext* pScale = nullptr;
    int nStream = -1;
    std::span<const BYTE> data;
    std::int64_t nPos = 0;

    CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;
    // The format context goes before pIo, because it still points to it through pb. The buffer is
    // freed through pIo->buffer, not through the pointer first allocated, since the library may
    // have replaced it with another.
    ~CState() {
        sws_freeContext(pScale);
        avcodec_free_context(&pCodec);
        avformat_close_input(&pFormat);
        if (pIo != nullptr) {
            av_freep(&pIo->buffer);
            avio_context_free(&pIo);
        }
    }

    // Called by the library whenever its buffer needs bytes. The end must be told as AVERROR_EOF,
    // as a count of 0 does not mean the end here. With 100 bytes left and 65536 asked for, it
    // copies 100 and returns 100.
    static int Read(void* pOpaque, std::uint8_t* pBuf, int nSize) {
        auto* p = static_cast<CState*>(pOpaque);
        const std::int64_t nLeft = static_cast<std::int64_t>(p->data.size()) - p->nPos;
        if (nLeft <= 0)
            return AVERROR_EOF;
        const int n = static_cast<int>(std::min<std::int64_t>(nLeft, nSize));
        std::memcpy(pBuf, p->data.data() + p->nPos, static_cast<std::size_t>(n));
        p->nPos += n;
        return n;
    }

    // Moves nPos within the data and returns the new place. A refused request leaves nPos where it
    // was.
    static std::int64_t Seek(void* pOpaque, std::int64_t nOffset, int nWhence) {
        auto* p = static_cast<CState*>(pOpaque);
        const auto nSize = static_cast<std::int64_t>(p->data.size());
        // With this flag the library asks for the size and wants no move, so it is answered before
        // the origin is looked at.
        if (nWhence & AVSEEK_SIZE)
            return nSize;
        std::int64_t nBase = 0;
        switch (nWhence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                nBase = p->nPos;
                break;
            case SEEK_END:
                nBase = nSize;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // The first two tests keep nOffset within the size either way, so the sums after them
        // cannot overflow. A place equal to nSize is accepted: the next Read then reports the end.
        if (nOffset > nSize || nOffset < -nSize || nBase + nOffset < 0 || nBase + nOffset > nSize)
            return AVERROR(EINVAL);
        p->nPos = nBase + nOffset;
        return p->nPos;
    }
};

CVideoReader::CVideoReader(const std::string& strPath, std::uint64_t nMaxPixels)
    : m_strName(strPath), m_nMaxPixels(nMaxPixels), m_pState(std::make_unique<CState>()) {
    // A pipe or a device would block or never end; only a file is a video here.
    struct stat st {};
    // stat follows links, so a link to a regular file passes. It looks at the path without opening
    // it, and opening a pipe could already block.
    if (::stat(strPath.c_str(), &st) != 0)
        Fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        Fail(S_ISFIFO(st.st_mode) ? "it is a pipe, not a file" : "it is not a file");
    Open(strPath);
}

CVideoReader::CVideoReader(std::span<const BYTE> data, const std::string& strName,
                           std::uint64_t nMaxPixels)
    : m_strName(strName), m_nMaxPixels(nMaxPixels), m_pState(std::make_unique<CState>()) {
    CState& s = *m_pState;
    s.data = data;
    auto* pBuffer = static_cast<std::uint8_t*>(av_malloc(kMemoryBufferBytes));
    if (pBuffer == nullptr)
        Fail("out of memory");
    // Until this succeeds the buffer belongs to this function, hence the av_free below; afterwards
    // the destructor frees it with pIo. The callbacks get the address of s, which stays put
    // because CState is on the heap.
    s.pIo = avio_alloc_context(pBuffer, kMemoryBufferBytes, 0, &s, &CState::Read, nullptr,
                               &CState::Seek);
    if (s.pIo == nullptr) {
        av_free(pBuffer);
        Fail("out of memory");
    }
    s.pFormat = avformat_alloc_context();
    if (s.pFormat == nullptr)
        Fail("out of memory");
    s.pFormat->pb = s.pIo;
    // Tells the library that pb is the caller's, so closing the format leaves pIo for the
    // destructor to free.
    s.pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    Open("");
}

CVideoReader::~CVideoReader() = default;

void CVideoReader::Fail(const std::string& strWhy) const {
    throw CPictureReadError("Cannot read the video " + Quoted(m_strName) + ": " + strWhy + ".");
}

// Goes from the container to an opened decoder. For memory, s.pFormat already exists and carries
// pIo; for a path it is null and avformat_open_input creates it. The size is checked before a
// decoder context is made.
void CVideoReader::Open(const std::string& strUrl) {
    SilenceLibraries();
    CState& s = *m_pState;
    // Local files only, and for a video in memory nothing at all: a playlist or a list of
    // files inside the video must not reach the network or other files.
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "protocol_whitelist", strUrl.empty() ? "none" : "file", 0);
    // On failure this call frees the context, even one passed in, and sets s.pFormat to null, so
    // the destructor does not free it twice.
    int r = avformat_open_input(&s.pFormat, strUrl.empty() ? nullptr : strUrl.c_str(), nullptr,
                                &pOptions);
    // The call leaves the options it did not use in the dictionary, so it is freed before r is
    // looked at, on success and failure alike.
    av_dict_free(&pOptions);
    if (r < 0)
        Fail("it is not a video these libraries read (" + AvError(r) + ")");
    if ((r = avformat_find_stream_info(s.pFormat, nullptr)) < 0)
        Fail("its streams cannot be read (" + AvError(r) + ")");
    const AVCodec* pDecoder = nullptr;
    s.nStream = av_find_best_stream(s.pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &pDecoder, 0);
    if (s.nStream == AVERROR_DECODER_NOT_FOUND)
        Fail("there is no decoder for its pictures");
    if (s.nStream < 0 || pDecoder == nullptr)
        Fail("it holds no pictures");
    const AVStream* pStream = s.pFormat->streams[s.nStream];
    const AVCodecParameters* pPar = pStream->codecpar;
    if (pPar->width <= 0 || pPar->height <= 0)
        Fail("its pictures have no size (" + std::to_string(pPar->width) + " x " +
             std::to_string(pPar->height) + ")");
    // Both sides are widened before multiplying, as the product of two ints could overflow. They
    // are known to be positive by now, so the casts keep their values.
    if (static_cast<std::uint64_t>(pPar->width) * static_cast<std::uint64_t>(pPar->height) >
        m_nMaxPixels)
        throw CPictureReadError(PictureTooLargeMessage(m_strName, pPar->width, pPar->height));
    m_info.nWidth = pPar->width;
    m_info.nHeight = pPar->height;
    // The stream's own duration is preferred and counts in its time base: 150000 units of 1/15000
    // s make 10 s. The container's counts in AV_TIME_BASE units, microseconds. With neither,
    // dDuration stays 0.
    if (pStream->duration != AV_NOPTS_VALUE && pStream->duration > 0)
        m_info.dDuration = static_cast<double>(pStream->duration) * av_q2d(pStream->time_base);
    else if (s.pFormat->duration != AV_NOPTS_VALUE && s.pFormat->duration > 0)
        m_info.dDuration = static_cast<double>(s.pFormat->duration) / AV_TIME_BASE;
    // This is the library's guess and may be missing; dFrameRate then stays 0, which Decode checks
    // before dividing by it.
    const AVRational rate = av_guess_frame_rate(s.pFormat, s.pFormat->streams[s.nStream], nullptr);
    if (rate.num > 0 && rate.den > 0)
        m_info.dFrameRate = av_q2d(rate);

    s.pCodec = avcodec_alloc_context3(pDecoder);
    if (s.pCodec == nullptr)
        Fail("out of memory");
    if ((r = avcodec_parameters_to_context(s.pCodec, pPar)) < 0)
        Fail("its pictures cannot be decoded (" + AvError(r) + ")");
    // The decoder refuses pictures larger than the budget leaves, whatever the stream says later.
    s.pCodec->max_pixels = static_cast<std::int64_t>(
        std::min<std::uint64_t>(m_nMaxPixels, std::numeric_limits<std::int64_t>::max()));
    // With 15 worker threads this gives 8, with 4 it gives 4.
    s.pCodec->thread_count = std::min(GetWorkerThreads(), kMaxDecoderThreads);
    if ((r = avcodec_open2(s.pCodec, pDecoder, nullptr)) < 0)
        Fail("its pictures cannot be decoded (" + AvError(r) + ")");
}

// Runs the seek, then a loop of one packet in and all ready pictures out, and at the end empties
// the decoder of what it held back. It returns early as soon as take returns false.
void CVideoReader::Decode(double dStart, const std::function<bool(CVideoPicture&&)>& take) {
    CState& s = *m_pState;
    const AVStream* pStream = s.pFormat->streams[s.nStream];
    const double dUnit = av_q2d(pStream->time_base);
    // Streams need not start at timestamp 0. Times are given relative to this origin, and the seek
    // target has to add it back.
    const std::int64_t nOrigin = pStream->start_time != AV_NOPTS_VALUE ? pStream->start_time : 0;
    if (dStart > 0 && dUnit > 0) {
        // Seconds become units of the time base: 2.5 s at 1/1000 s is about 2500 past the origin.
        // The backward flag lands at or before the target, since a picture may need earlier ones
        // to be decoded, so take can be given pictures from before dStart. The flush drops what
        // the decoder held from the old place.
        const auto nTarget = nOrigin + static_cast<std::int64_t>(dStart / dUnit);
        // A video that cannot seek is read from its start.
        if (av_seek_frame(s.pFormat, s.nStream, nTarget, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(s.pCodec);
    }
    const auto freePacket = [](AVPacket* p) { av_packet_free(&p); };
    const auto freeFrame = [](AVFrame* p) { av_frame_free(&p); };
    std::unique_ptr<AVPacket, decltype(freePacket)> pPacket(av_packet_alloc(), freePacket);
    std::unique_ptr<AVFrame, decltype(freeFrame)> pFrame(av_frame_alloc(), freeFrame);
    if (!pPacket || !pFrame)
        Fail("out of memory");

    bool bAny = false;
    int nLastError = 0;
    double dNext = 0;  // where a picture without a time is put
    // Hands over the pictures the decoder has ready; false when take wants no more.
    const auto drain = [&]() {
        for (;;) {
            // EAGAIN means the decoder needs another packet, end of file that it is empty. Neither
            // is an error, and reading goes on.
            const int r = avcodec_receive_frame(s.pCodec, pFrame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            // A damaged picture does not end the video: the error is kept and the next packet is
            // tried. It is reported only if no picture comes at all.
            if (r < 0) {
                nLastError = r;
                return true;
            }
            AVFrame& f = *pFrame;
            // The size is tested again for each frame, because a stream can change it after the
            // header was checked. Such a picture is skipped and the following ones still count.
            if (f.width <= 0 || f.height <= 0 ||
                static_cast<std::uint64_t>(f.width) * static_cast<std::uint64_t>(f.height) >
                    m_nMaxPixels) {
                av_frame_unref(&f);
                continue;
            }
            // Source and target sizes are equal, so only the pixel format changes. The context is
            // reused while size and format stay the same and replaced when they differ.
            s.pScale = sws_getCachedContext(s.pScale, f.width, f.height,
                                            static_cast<AVPixelFormat>(f.format), f.width,
                                            f.height, AV_PIX_FMT_GRAY8, SWS_POINT, nullptr,
                                            nullptr, nullptr);
            if (s.pScale == nullptr)
                Fail("its pictures cannot be converted");
            CVideoPicture picture;
            picture.grey = CGreyPicture(f.width, f.height);
            std::uint8_t* dst[4] = {picture.grey.pixels.data(), nullptr, nullptr, nullptr};
            // The stride equals the width, so the grey rows lie without gaps, whatever padding the
            // decoder's rows have.
            int dstStride[4] = {f.width, 0, 0, 0};
            sws_scale(s.pScale, f.data, f.linesize, 0, f.height, dst, dstStride);
            picture.dDuration = f.pkt_duration > 0 ? static_cast<double>(f.pkt_duration) * dUnit : 0;
            // With an origin of 900, a timestamp of 3900 and units of 1/1000 s, the picture is
            // shown from 3 s.
            picture.dTime = f.best_effort_timestamp != AV_NOPTS_VALUE
                                ? static_cast<double>(f.best_effort_timestamp - nOrigin) * dUnit
                                : dNext;
            // Without a duration, the frame rate gives the step: after a picture at 3 s at 25 a
            // second, dNext is 3.04. With neither, the next untimed picture gets the same time.
            dNext = picture.dTime + (picture.dDuration > 0 ? picture.dDuration
                                     : m_info.dFrameRate > 0 ? 1 / m_info.dFrameRate
                                                             : 0);
            av_frame_unref(&f);
            bAny = true;
            if (!take(std::move(picture)))
                return false;
        }
    };
    for (;;) {
        const int r = av_read_frame(s.pFormat, pPacket.get());
        if (r < 0)
            break;  // the end, or a stream that breaks off: what was decoded stands
        // Packets of other streams, such as sound, are read too and dropped here.
        if (pPacket->stream_index == s.nStream) {
            const int nSent = avcodec_send_packet(s.pCodec, pPacket.get());
            if (nSent < 0 && nSent != AVERROR(EAGAIN))
                nLastError = nSent;
        }
        // The packet is reused by the next av_read_frame, so its data is released whether or not
        // it was sent.
        av_packet_unref(pPacket.get());
        if (!drain())
            return;
    }
    // A null packet marks the end. Decoders hold pictures back for reordering and threading, and
    // without this the last ones would never come out.
    avcodec_send_packet(s.pCodec, nullptr);
    if (!drain())
        return;
    if (!bAny)
        Fail(nLastError < 0 ? "its pictures cannot be decoded (" + AvError(nLastError) + ")"
                            : "it holds no pictures");
}
