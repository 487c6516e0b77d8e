/*
 * Wraps one level of a texture in a framebuffer and chooses its depth-stencil at each Bind. The
 * choices are a surface's renderbuffer, the back buffer's own, a renderbuffer of its own, or that
 * own buffer filled with a blit from the window's. NoteDepthWrite marks changes since Bind, and
 * Leave blits a copied depth back only when one was marked. m_u32AttachedDepth remembers what is
 * attached, so repeated binds skip the GL call. Abandon clears m_bOwned, which keeps the
 * destructor away from GL.
 */
#include "platform/d3d9/GLRenderTarget.h"

#include "platform/d3d9/GLBackBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

CGLRenderTarget::CGLRenderTarget(u32 u32Texture, u32 u32Level, u32 u32Width, u32 u32Height, bool bFloat)
    : m_u32Width(u32Width), m_u32Height(u32Height), m_bFloat(bFloat)
{
    // The constructor leaves this framebuffer bound, with the texture level as colour attachment
    // 0.
    glGenFramebuffers(1, &m_u32Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, u32Texture,
                           static_cast<GLint>(u32Level));
}

CGLRenderTarget::~CGLRenderTarget()
{
    if (!m_bOwned)
    {
        return;
    }
    glDeleteFramebuffers(1, &m_u32Framebuffer);
    if (m_u32OwnDepth != 0)
    {
        glDeleteRenderbuffers(1, &m_u32OwnDepth);
    }
}

void CGLRenderTarget::Abandon()
{
    m_bOwned = false;
}

void CGLRenderTarget::Bind(const CGLBackBuffer& backBuffer, const CGLTargetDepth& depth)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffer);
    m_bDepthWritten = false;
    // For a game-made surface, its renderbuffer is used whatever the sizes. A renderbuffer of 0
    // detaches depth-stencil.
    if (!depth.m_bScene)
    {
        m_eDepth = DEPTH_SURFACE;
        AttachDepth(depth.m_u32Renderbuffer);
        return;
    }
    // The scene's buffer can be shared only at the back buffer's exact size. A GetDepthStencil of
    // 0 leaves nothing to attach, so a copy is made below.
    const bool bSceneSize = backBuffer.GetWidth() == m_u32Width && backBuffer.GetHeight() == m_u32Height;
    if (bSceneSize && backBuffer.GetDepthStencil() != 0)
    {
        m_eDepth = DEPTH_ATTACHED;
        AttachDepth(backBuffer.GetDepthStencil());
        return;
    }
    // Other sizes also end here, using the target's own buffer. That buffer is created and cleared
    // once and then kept across binds.
    CreateOwnDepth();
    AttachDepth(m_u32OwnDepth);
    m_eDepth = DEPTH_OWN;
    if (bSceneSize)
    {
        m_eDepth = DEPTH_COPIED;
        // Framebuffer 0 is the window's. The draw binding is still this target, so its own buffer
        // receives the window's depth and stencil.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_u32Width, m_u32Height, 0, 0, m_u32Width, m_u32Height,
                          GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffer);
    }
}

void CGLRenderTarget::Rebind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffer);
}

void CGLRenderTarget::Leave(const CGLBackBuffer& backBuffer)
{
    // Only a copied depth has somewhere to go back to, and only when draws changed it.
    if (m_eDepth == DEPTH_COPIED && m_bDepthWritten)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_u32Width, m_u32Height, 0, 0, m_u32Width, m_u32Height,
                          GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    }
    m_bDepthWritten = false;
    backBuffer.Bind();
}

void CGLRenderTarget::AttachDepth(u32 u32Renderbuffer)
{
    // Callers bind this framebuffer before calling, since the attachment goes to whatever is
    // bound.
    if (m_u32AttachedDepth == u32Renderbuffer)
    {
        return;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, u32Renderbuffer);
    m_u32AttachedDepth = u32Renderbuffer;
}

void CGLRenderTarget::CreateOwnDepth()
{
    if (m_u32OwnDepth != 0)
    {
        return;
    }
    glGenRenderbuffers(1, &m_u32OwnDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_u32OwnDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(m_u32Width),
                          static_cast<GLsizei>(m_u32Height));
    // A buffer of its own starts at the far plane.
    glBindFramebuffer(GL_FRAMEBUFFER, m_u32Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_u32OwnDepth);
    // Recorded so that the AttachDepth which Bind makes right after this is skipped.
    m_u32AttachedDepth = m_u32OwnDepth;
    // The masks are forced on so the clear reaches every bit, and they are not restored
    // afterwards.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CGLRenderTarget::ReadBack(u32* pPixels) const
{
    GLint s32DrawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s32DrawFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_u32Framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA with 8_8_8_8_REV packs each pixel as one 32-bit value laid out as A8R8G8B8. An R32F
    // target gives one float in the same four bytes. An alignment of 4 leaves rows unpadded.
    glReadPixels(0, 0, static_cast<GLsizei>(m_u32Width), static_cast<GLsizei>(m_u32Height),
                 m_bFloat ? GL_RED : GL_BGRA, m_bFloat ? GL_FLOAT : GL_UNSIGNED_INT_8_8_8_8_REV, pPixels);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(s32DrawFramebuffer));
    // GL returns the bottom row first; swapping rows from the outside in puts the top row first.
    // For a height of 3, rows 0 and 2 swap and row 1 stays. The height test stops the loop when a
    // height of 0 has wrapped u32Bottom.
    for (u32 u32Top = 0, u32Bottom = m_u32Height - 1; m_u32Height > 0 && u32Top < u32Bottom; ++u32Top, --u32Bottom)
    {
        std::swap_ranges(pPixels + static_cast<size_t>(u32Top) * m_u32Width,
                         pPixels + static_cast<size_t>(u32Top + 1) * m_u32Width,
                         pPixels + static_cast<size_t>(u32Bottom) * m_u32Width);
    }
}
