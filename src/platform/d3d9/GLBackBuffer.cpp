#include "platform/d3d9/GLBackBuffer.h"

#include <epoxy/gl.h>

CGLBackBuffer::~CGLBackBuffer()
{
    Destroy();
}

bool CGLBackBuffer::Create(u32 u32Width, u32 u32Height)
{
    Destroy();
    m_u32Width = u32Width;
    m_u32Height = u32Height;

    glGenRenderbuffers(1, &m_u32DepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_u32DepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, u32Width, u32Height);

    glGenTextures(2, m_u32Textures);
    glGenFramebuffers(2, m_u32Framebuffers);
    bool bComplete = true;
    for (u32 u32Index = 0; u32Index < 2; ++u32Index)
    {
        glBindTexture(GL_TEXTURE_2D, m_u32Textures[u32Index]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, u32Width, u32Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffers[u32Index]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_u32Textures[u32Index], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_u32DepthStencil);
        bComplete = bComplete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    // A new back buffer starts black, like the screen before the first
    // frame, with its depth at the far plane.
    m_u32Back = 0;
    m_u32Front = 1;
    m_bFrontIsBack = false;
    m_bPresented = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    for (u32 u32Index = 0; u32Index < 2; ++u32Index)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffers[u32Index]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    Bind();
    return bComplete;
}

void CGLBackBuffer::PrepareWrite(bool bWholeColor)
{
    if (!m_bFrontIsBack)
    {
        return;
    }
    const u32 u32Other = m_u32Back ^ 1u;
    if (bWholeColor)
    {
        // Nothing of the old image is kept: draw into the other texture.
        m_u32Back = u32Other;
    }
    else
    {
        // Later writes build on the presented image: keep a copy as the front.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffers[m_u32Back]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_u32Framebuffers[u32Other]);
        glBlitFramebuffer(0, 0, m_u32Width, m_u32Height, 0, 0, m_u32Width, m_u32Height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        m_u32Front = u32Other;
    }
    m_bFrontIsBack = false;
    Bind();
}

void CGLBackBuffer::Bind()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffers[m_u32Back]);
}

void CGLBackBuffer::CopyToWindow(u32 u32WindowWidth, u32 u32WindowHeight)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffers[m_u32Back]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool bSameSize = u32WindowWidth == m_u32Width && u32WindowHeight == m_u32Height;
    // The destination's y runs upwards: the top row goes to the top.
    glBlitFramebuffer(0, 0, m_u32Width, m_u32Height, 0, u32WindowHeight, u32WindowWidth, 0, GL_COLOR_BUFFER_BIT,
                      bSameSize ? GL_NEAREST : GL_LINEAR);
    Bind();
}

void CGLBackBuffer::Presented()
{
    m_u32Front = m_u32Back;
    m_bFrontIsBack = true;
    m_bPresented = true;
}

void CGLBackBuffer::ReadBack(u32* pPixels) const
{
    Read(m_u32Back, pPixels);
}

void CGLBackBuffer::ReadFront(u32* pPixels) const
{
    Read(m_u32Front, pPixels);
}

void CGLBackBuffer::Read(u32 u32Index, u32* pPixels) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffers[u32Index]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // On a little-endian machine these bytes are the A8R8G8B8 values.
    glReadPixels(0, 0, m_u32Width, m_u32Height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pPixels);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffers[m_u32Back]);
}

void CGLBackBuffer::Forget()
{
    m_u32Width = 0;
    m_u32Height = 0;
    m_u32Textures[0] = m_u32Textures[1] = 0;
    m_u32Framebuffers[0] = m_u32Framebuffers[1] = 0;
    m_u32DepthStencil = 0;
    m_u32Back = 0;
    m_u32Front = 0;
    m_bFrontIsBack = false;
    m_bPresented = false;
}

void CGLBackBuffer::Destroy()
{
    if (m_u32DepthStencil == 0)
    {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, m_u32Framebuffers);
    glDeleteTextures(2, m_u32Textures);
    glDeleteRenderbuffers(1, &m_u32DepthStencil);
    Forget();
}
