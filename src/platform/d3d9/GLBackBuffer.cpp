#include "platform/d3d9/GLBackBuffer.h"

#include "platform/win32/private/SdlWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <iterator>

CGLBackBuffer::~CGLBackBuffer()
{
    Destroy();
}

void CGLBackBuffer::Create(u32 u32Width, u32 u32Height, SDL_Window* pWindow)
{
    Destroy();
    m_pWindow = pWindow;
    m_u32Width = u32Width;
    m_u32Height = u32Height;
    m_bWindowFits = WindowHasBackBufferFormat();
    // A new back buffer is black, like the screen before the first frame,
    // with its depth at the far plane. Where it lives is left to its first
    // write: a window is often given its size only after the device is
    // made, and a first frame drawn apart for the size of before would cost
    // a framebuffer of our own and a copy to the window at Present as long as
    // the whole of that frame. Until then the window's framebuffer, cleared,
    // stands in for it.
    m_bInWindow = true;
    Bind();
    ClearBound();
    m_bFrontIsBack = true;
    m_bUnwritten = true;
}

void CGLBackBuffer::PrepareWrite(bool bWholeColor)
{
    const bool bFrameStart = m_bFrontIsBack && (bWholeColor || m_bUnwritten);
    const bool bUnwritten = m_bUnwritten;
    m_bFrontIsBack = false;
    m_bUnwritten = false;
    if (!bFrameStart)
    {
        return;
    }
    LookAtWindow();
    m_bInWindow = m_bWindowFits && m_u32WindowWidth == m_u32Width && m_u32WindowHeight == m_u32Height;
    if (!m_bInWindow && !CreateFramebuffer())
    {
        m_bInWindow = true; // drawing cropped beats not drawing at all
    }
    Bind();
    // A framebuffer of ours starts cleared; the window's may have been made
    // again at a new size since Create cleared it.
    if (bUnwritten && m_bInWindow)
    {
        ClearBound();
    }
}

void CGLBackBuffer::LookAtWindow()
{
    int s32Width = 0;
    int s32Height = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &s32Width, &s32Height);
    if (m_bInWindow && s32Width == m_s32SdlWidth && s32Height == m_s32SdlHeight)
    {
        return; // nothing has moved since the window was last found to fit
    }
    m_s32SdlWidth = s32Width;
    m_s32SdlHeight = s32Height;
    GetSystemDrawableSize(m_pWindow, &s32Width, &s32Height);
    // A software GL driver keeps drawing into the window's framebuffer of the
    // old size until the next swap, and reads back nothing of what went into
    // it: a swap at once, which shows what the window showed, makes it look.
    if (static_cast<u32>(s32Width) != m_u32WindowWidth || static_cast<u32>(s32Height) != m_u32WindowHeight)
    {
        SDL_GL_SwapWindow(m_pWindow);
    }
    m_u32WindowWidth = static_cast<u32>(std::max(s32Width, 0));
    m_u32WindowHeight = static_cast<u32>(std::max(s32Height, 0));
    // Other GL drivers look at a window's size again when the viewport is
    // set; until then they may keep drawing into a framebuffer of the old
    // size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s32Width, s32Height);
}

bool CGLBackBuffer::WindowHasBackBufferFormat()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum attachments[] = {GL_BACK_LEFT, GL_BACK_LEFT, GL_DEPTH, GL_STENCIL};
    const GLenum sizes[] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                            GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE};
    const GLint wanted[] = {8, 8, 24, 8};
    for (size_t i = 0; i < std::size(wanted); ++i)
    {
        GLint s32Bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachments[i], sizes[i], &s32Bits);
        if (s32Bits != wanted[i])
        {
            return false;
        }
    }
    return true;
}

bool CGLBackBuffer::CreateFramebuffer()
{
    if (m_u32Framebuffer != 0)
    {
        return true;
    }
    glGenRenderbuffers(1, &m_u32DepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_u32DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_u32Width, m_u32Height);

    glGenTextures(1, &m_u32Texture);
    glBindTexture(GL_TEXTURE_2D, m_u32Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_u32Width, m_u32Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &m_u32Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_u32Texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_u32DepthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Destroy();
        return false;
    }
    ClearBound();
    return true;
}

void CGLBackBuffer::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_bInWindow ? 0 : m_u32Framebuffer);
}

void CGLBackBuffer::ClearBound() const
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CGLBackBuffer::CopyToWindow() const
{
    if (m_bInWindow)
    {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_u32Width, m_u32Height, 0, 0, m_u32WindowWidth, m_u32WindowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    Bind();
}

void CGLBackBuffer::ReadBack(u32* pPixels) const
{
    if (m_u32Height == 0)
    {
        return;
    }
    if (m_bUnwritten)
    {
        std::fill_n(pPixels, static_cast<size_t>(m_u32Width) * m_u32Height, 0u);
        return;
    }
    Bind();
    glReadBuffer(m_bInWindow ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // On a little-endian machine these bytes are the A8R8G8B8 values.
    glReadPixels(0, 0, m_u32Width, m_u32Height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pPixels);
    // GL gives the bottom row first.
    for (u32 u32Top = 0, u32Bottom = m_u32Height - 1; u32Top < u32Bottom; ++u32Top, --u32Bottom)
    {
        std::swap_ranges(pPixels + static_cast<size_t>(u32Top) * m_u32Width,
                         pPixels + static_cast<size_t>(u32Top + 1) * m_u32Width,
                         pPixels + static_cast<size_t>(u32Bottom) * m_u32Width);
    }
}

void CGLBackBuffer::Forget()
{
    m_u32Texture = 0;
    m_u32Framebuffer = 0;
    m_u32DepthStencil = 0;
    m_bInWindow = false;
    m_bFrontIsBack = false;
    m_bUnwritten = false;
    m_u32WindowWidth = 0;
    m_u32WindowHeight = 0;
    m_s32SdlWidth = 0;
    m_s32SdlHeight = 0;
}

void CGLBackBuffer::Destroy()
{
    if (m_u32Framebuffer != 0)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_u32Framebuffer);
        glDeleteTextures(1, &m_u32Texture);
        glDeleteRenderbuffers(1, &m_u32DepthStencil);
    }
    Forget();
}
