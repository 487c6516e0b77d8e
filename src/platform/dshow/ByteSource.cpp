/*
 * Implements the two byte sources behind CByteSource: a stdio file whose size is measured once
 * when it opens, and a borrowed block of memory. Each keeps its own position. Read advances that
 * position by the bytes actually delivered, and Seek sets it only to a place between 0 and the
 * size.
 */
#include "platform/dshow/ByteSource.h"

#include "platform/win32/PathResolver.h"

#include <algorithm>
#include <cstring>

namespace
{
class CFileBytes : public CByteSource
{
public:
    // Takes ownership of the open file, which the destructor closes.
    CFileBytes(FILE* pFile, u64 u64Size) : m_pFile(pFile), m_u64Size(u64Size) {}
    ~CFileBytes() override { std::fclose(m_pFile); }

    u32 Read(u8* pBuffer, u32 u32Size) override
    {
        const size_t read = std::fread(pBuffer, 1, u32Size, m_pFile);
        // fread can deliver fewer bytes than asked near the end, and only the bytes delivered move
        // the position.
        m_u64Position += read;
        return static_cast<u32>(read);
    }

    bool Seek(u64 u64Position) override
    {
        // Seeking exactly to the size is allowed and leaves Read returning 0; the position changes
        // only when fseeko succeeds.
        if (u64Position > m_u64Size || fseeko(m_pFile, static_cast<off_t>(u64Position), SEEK_SET) != 0)
        {
            return false;
        }
        m_u64Position = u64Position;
        return true;
    }

    u64 GetPosition() const override { return m_u64Position; }
    u64 GetSize() const override { return m_u64Size; }

private:
    FILE* m_pFile;
    u64 m_u64Size;
    u64 m_u64Position = 0;
};

class CMemoryBytes : public CByteSource
{
public:
    CMemoryBytes(const u8* pData, u64 u64Size) : m_pData(pData), m_u64Size(u64Size) {}

    u32 Read(u8* pBuffer, u32 u32Size) override
    {
        // Never more than what remains: with size 10 at position 8, a request for 5 copies 2
        // bytes, and at the end it copies none.
        const u64 u64Count = std::min<u64>(u32Size, m_u64Size - m_u64Position);
        if (u64Count > 0)
        {
            std::memcpy(pBuffer, m_pData + m_u64Position, static_cast<size_t>(u64Count));
        }
        m_u64Position += u64Count;
        return static_cast<u32>(u64Count);
    }

    bool Seek(u64 u64Position) override
    {
        if (u64Position > m_u64Size)
        {
            return false;
        }
        m_u64Position = u64Position;
        return true;
    }

    u64 GetPosition() const override { return m_u64Position; }
    u64 GetSize() const override { return m_u64Size; }

private:
    const u8* m_pData;
    u64 m_u64Size;
    u64 m_u64Position = 0;
};
} // namespace

std::unique_ptr<CByteSource> CByteSource::OpenFile(const std::string& path)
{
    FILE* pFile = ::OpenFile(path, "rb");
    if (!pFile)
    {
        return nullptr;
    }
    // The size is found by seeking to the end and reading the offset, and then the file returns to
    // its start for reading. Any failed step closes the file and returns null.
    if (fseeko(pFile, 0, SEEK_END) != 0)
    {
        std::fclose(pFile);
        return nullptr;
    }
    const off_t size = ftello(pFile);
    if (size < 0 || fseeko(pFile, 0, SEEK_SET) != 0)
    {
        std::fclose(pFile);
        return nullptr;
    }
    return std::make_unique<CFileBytes>(pFile, static_cast<u64>(size));
}

std::unique_ptr<CByteSource> CByteSource::FromMemory(const u8* pData, u64 u64Size)
{
    return std::make_unique<CMemoryBytes>(pData, u64Size);
}
