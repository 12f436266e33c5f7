/*
 * Gathers a frame's quads in memory and gives them to OpenGL ES 2 together at the end. beginFrame
 * sets the GL state and empties the lists; drawQuad finds where the quad's texture lies, uploading
 * it on first use, picks a batch and appends six vertices; endFrame sends the vertices and draws
 * batch by batch. A non-zero m_Program is what lets quads be taken and drawn, while m_Generation
 * ties each uploaded texture to the context it was made in. All GL names belong to one context, so
 * they are made, deleted or forgotten together.
 */
#include "engine/render/gles2/Gles2Renderer.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstddef>
#include <optional>

namespace zen {

namespace {

// Every context a renderer draws on gets a number of its own, across all renderers of
// the process, so a texture's GL name from one context is never taken for another's.
std::atomic<unsigned> g_LastGeneration{0};

// These numbers are the attribute locations: Link binds the shader's names to them and endFrame
// describes the vertex layout by them, so both must use the same enum.
enum Attribute : GLuint { kPosition, kUv, kColor, kKind };

// The side of a runtime atlas page: every ES 2 phone has at least this.
constexpr int kPageSide = 2048;

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec2 a_kind; // textured, additive
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_kind;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_kind = a_kind;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// With a plain colour of (1, 0.5, 0) and alpha 0.5, the output is (0.5, 0.25, 0) with alpha 0.5,
// which covers half of what lies below. The same quad marked additive writes alpha 0, so what lies
// below is kept whole and the colour is added to it.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_kind;
void main() {
    vec4 colour = mix(vec4(1.0), texture2D(u_texture, v_uv), v_kind.x) * v_color;
    gl_FragColor = vec4(colour.rgb * colour.a, colour.a * (1.0 - v_kind.y));
}
)";

// Returns 0 with the reason in error when the shader can't be made or compiled; a shader that
// fails to compile is deleted here, so the caller has nothing to release.
GLuint Compile(GLenum kind, const char* source, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        error = "no shader could be made (is a GL context current?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader refused: ") + log;
    glDeleteShader(shader);
    return 0;
}

// Returns a linked program the caller owns, or 0 with the reason in error. The fragment shader is
// not tried once the vertex shader has failed, so error keeps the first cause.
GLuint Link(std::string& error)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fragment) {
        // vertex may be 0 here, which glDeleteShader ignores.
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations bound by name take effect only at the next link, so these calls must come before
    // glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kUv, "a_uv");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kKind, "a_kind");
    glLinkProgram(program);
    // An attached shader is only marked for deletion and lives as long as the program holds it, so
    // deleting both here covers the success and the failure path alike.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return program;
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program refused: ") + log;
    glDeleteProgram(program);
    return 0;
}

// The image with each edge pixel repeated once around it.
std::vector<std::uint8_t> Extruded(int width, int height, const std::uint8_t* rgba)
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Eight more bytes: one RGBA pixel on the left and one on the right.
    const std::size_t outRow = row + 8;
    std::vector<std::uint8_t> out(outRow * (height + 2));
    for (int y = 0; y < height + 2; ++y) {
        // The clamp makes the top border row copy image row 0 and the bottom one the last row. For
        // height 2, output rows 0 to 3 read image rows 0, 0, 1, 1; the corners follow from the
        // side copies below.
        const std::uint8_t* source = rgba + std::clamp(y - 1, 0, height - 1) * row;
        std::uint8_t* target = out.data() + y * outRow;
        std::memcpy(target, source, 4);
        std::memcpy(target + 4, source, row);
        std::memcpy(target + 4 + row, source + row - 4, 4);
    }
    return out;
}

// Leaves the new texture bound. With rgba null, only the storage is made and its contents are
// undefined until something is written there.
GLuint MakeTexture(int width, int height, const std::uint8_t* rgba)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Sides need not be powers of two in ES 2 as long as nothing wraps or mips.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. With an alignment of 8 set elsewhere on the context, a row 3 pixels
    // wide (12 bytes) would be read as 16 and the image would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

} // namespace

// Calls no GL, so a renderer can be made before any context exists. Until setViewport is called,
// the output is taken to be as large as the design area.
Gles2Renderer::Gles2Renderer(Size designSize)
    : m_Design(designSize)
    , m_ViewportWidth(static_cast<int>(designSize.width))
    , m_ViewportHeight(static_cast<int>(designSize.height))
{
}

Gles2Renderer::~Gles2Renderer()
{
    deleteObjects();
}

// A size that is zero or negative is ignored and the last good one stays. The new size reaches GL
// at the next beginFrame.
void Gles2Renderer::setViewport(int width, int height)
{
    if (width > 0 && height > 0) {
        m_ViewportWidth = width;
        m_ViewportHeight = height;
    }
}

// The Texture2D objects need no visit: the next set-up takes a new generation number, so the names
// they still carry no longer match and they are uploaded again when drawn.
void Gles2Renderer::contextLost()
{
    m_Generation = 0;
    m_Program = 0;
    m_Buffer = 0;
    m_White = 0;
    m_TextureUniform = -1;
    m_Textures.clear();
    m_Pages.clear();
    m_Placements.clear();
}

bool Gles2Renderer::makeObjects()
{
    if (m_Generation != 0)
        return true;
    // No context may be current yet (a host's first frame can come before it): a
    // failure is tried again on the next frame, and said once until it works.
    m_Program = Link(m_Error);
    if (!m_Program) {
        if (!m_FailureLogged)
            logError("the OpenGL ES 2 renderer cannot draw: " + m_Error + "; it tries again every frame");
        m_FailureLogged = true;
        return false;
    }
    m_Error.clear();
    m_FailureLogged = false;
    // Taken only after the program has linked, because a non-zero generation means the set-up is
    // done and makes later calls return early.
    m_Generation = ++g_LastGeneration;
    m_TextureUniform = glGetUniformLocation(m_Program, "u_texture");
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // A device with a lower limit gets smaller pages; images that then don't fit a page with their
    // border get a texture of their own.
    m_PageSize = std::min<int>(kPageSide, largest);
    glGenBuffers(1, &m_Buffer);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_White = MakeTexture(1, 1, white);
    return true;
}

void Gles2Renderer::deleteObjects()
{
    if (m_Generation == 0)
        return;
    // Holds atlas pages and single textures alike. The white texture is kept apart and deleted
    // below.
    if (!m_Textures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_Textures.size()), m_Textures.data());
    if (m_White)
        glDeleteTextures(1, &m_White);
    if (m_Buffer)
        glDeleteBuffers(1, &m_Buffer);
    if (m_Program)
        glDeleteProgram(m_Program);
    // With the objects deleted, the names are reset as after a lost context, so a second call does
    // nothing.
    contextLost();
}

// The counts and lists are reset before the set-up is tried, so a frame that can't draw reports
// zero quads and draw calls.
void Gles2Renderer::beginFrame()
{
    m_FrameQuads = 0;
    m_FrameDrawCalls = 0;
    m_Vertices.clear();
    m_Batches.clear();
    if (!makeObjects())
        return;
    glViewport(0, 0, m_ViewportWidth, m_ViewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // A scissor box left on by other code on this context would limit the clear below as well as
    // the drawing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Gles2Renderer::drawQuad(const Quad& quad)
{
    if (!m_Program || quad.color.a == 0 || quad.size.width <= 0.0f || quad.size.height <= 0.0f)
        return;
    const Placement* placement = quad.texture ? placementFor(*quad.texture) : nullptr;
    // A texture that can't be loaded drops the quad; going on with no placement would draw a plain
    // coloured rectangle instead.
    if (quad.texture && !placement)
        return;
    // The batch must be chosen before the vertices are appended, since a new one takes the current
    // vertex count as its start. The reference stays good because appendQuad grows m_Vertices, not
    // m_Batches.
    Batch& batch = batchFor(placement ? placement->name : 0);
    appendQuad(quad, placement);
    batch.count += 6;
    ++m_FrameQuads;
}

// Only the last batch can be joined, which keeps the draw order. Plain quads fit any batch, and a
// plain batch takes on the first texture that joins it: plain, A, plain, A, B gives one batch of
// 24 vertices with texture A and one of 6 with B.
Gles2Renderer::Batch& Gles2Renderer::batchFor(unsigned texture)
{
    if (!m_Batches.empty()) {
        Batch& last = m_Batches.back();
        if (texture == 0 || last.texture == 0 || last.texture == texture) {
            if (texture != 0)
                last.texture = texture;
            return last;
        }
    }
    m_Batches.push_back(Batch{texture, static_cast<int>(m_Vertices.size()), 0});
    return m_Batches.back();
}

void Gles2Renderer::appendQuad(const Quad& quad, const Placement* placement)
{
    const bool textured = placement != nullptr;
    const float textureWidth = textured ? placement->width : 1.0f;
    const float textureHeight = textured ? placement->height : 1.0f;
    Rect rect = quad.textureRect;
    // textureRect counts from the image's own corner, so on a shared page it is moved by the place
    // the image was given there.
    if (textured)
        rect.origin = {rect.origin.x + float(placement->x), rect.origin.y + float(placement->y)};
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        const float fx = (i & 1) ? 1.0f : 0.0f; // 0: left edge, 1: right edge
        const float fy = (i & 2) ? 1.0f : 0.0f; // 0: bottom edge, 1: top edge (y up)
        const Vec2 world = quad.transform.apply({fx * quad.size.width, fy * quad.size.height});
        Vertex& vertex = corners[i];
        // Maps design units to -1..1: in a design 800 wide, x = 600 becomes 0.5. Both spaces have
        // y going up, so y needs no flip.
        vertex.x = world.x / m_Design.width * 2.0f - 1.0f;
        vertex.y = world.y / m_Design.height * 2.0f - 1.0f;
        // The rect keeps the upright size: a frame 100 wide and 50 high fills 50 across and 100
        // down in the texture. Its bottom right corner (fx 1, fy 0) therefore reads 0 across and
        // 100 down from the rect's origin.
        if (quad.textureRotated) {
            // Stored turned 90 degrees clockwise: local x runs down the texture, local y
            // across it.
            vertex.u = (rect.origin.x + fy * rect.size.height) / textureWidth;
            vertex.v = (rect.origin.y + fx * rect.size.width) / textureHeight;
        } else {
            vertex.u = (rect.origin.x + fx * rect.size.width) / textureWidth;
            // Texture rows run from the top while fy runs from the bottom, hence 1 - fy. A whole
            // 100 by 50 image placed at (1, 1) on a 2048 page has its bottom left corner at
            // (1/2048, 51/2048) and its top right at (101/2048, 1/2048).
            vertex.v = (rect.origin.y + (1.0f - fy) * rect.size.height) / textureHeight;
        }
        vertex.r = quad.color.r;
        vertex.g = quad.color.g;
        vertex.b = quad.color.b;
        vertex.a = quad.color.a;
        vertex.textured = textured ? 255 : 0;
        vertex.additive = quad.additive ? 255 : 0;
        vertex.pad[0] = vertex.pad[1] = 0;
        if (!textured)
            vertex.u = vertex.v = 0.0f;
    }
    // Two triangles sharing the diagonal from bottom right to top left. The corners are written
    // out since no index buffer is used, giving the six vertices drawQuad adds to the batch count.
    for (int index : {0, 1, 2, 2, 1, 3})
        m_Vertices.push_back(corners[index]);
}

void Gles2Renderer::endFrame()
{
    if (!m_Program || m_Vertices.empty())
        return;
    glUseProgram(m_Program);
    glUniform1i(m_TextureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    // glVertexAttribPointer records the buffer bound at the time of the call and reads its last
    // argument as an offset into it, so the buffer is bound first.
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    // A fresh store every frame: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kKind);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    // Reads textured and additive as one pair, so the two bytes must stay next to each other in
    // Vertex. Normalising turns 255 into the 1.0 the shader expects.
    glVertexAttribPointer(kKind, 2, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, textured)));
    glEnable(GL_BLEND);
    // Colours leave the shader premultiplied, with alpha 0 where they add light.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawBatches();
    m_Vertices.clear();
    m_Batches.clear();
}

void Gles2Renderer::drawBatches()
{
    for (const Batch& batch : m_Batches) {
        // Binds to unit 0, made active in endFrame. A batch of plain colours still gets a valid
        // texture to sample, though its weight of 0 discards the texel.
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : m_White);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++m_FrameDrawCalls;
    }
}

const Gles2Renderer::Placement* Gles2Renderer::placementFor(const Texture2D& texture)
{
    if (texture.getGlName(m_Generation)) {
        const auto found = m_Placements.find(&texture);
        if (found != m_Placements.end())
            return &found->second;
    }
    // Stops a texture that failed once from having its file read and decoded again for every quad
    // that uses it.
    if (m_Missing.count(texture.getName()))
        return nullptr;
    Placement placement;
    if (!upload(texture, placement)) {
        m_Missing.insert(texture.getName());
        logWarning("texture '" + texture.getName() + "' has no pixels to draw");
        return nullptr;
    }
    texture.setGlName(placement.name, m_Generation);
    ++m_TextureUploads;
    // The pointer stays valid while other textures are added, as an unordered_map doesn't move its
    // elements; clearing the map in contextLost ends it.
    return &(m_Placements[&texture] = placement);
}

bool Gles2Renderer::upload(const Texture2D& texture, Placement& placement)
{
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    const std::uint8_t* rgba = texture.getPixels().data();
    // Declared outside the branch because rgba may point into it until the upload is done.
    std::optional<DecodedImage> image;
    if (texture.getPixels().size() != static_cast<std::size_t>(width) * height * 4) {
        // A texture loaded headless keeps only its size: read its image file again.
        const auto bytes = FileUtils::instance().getDataFromFile(texture.getName());
        if (bytes && !bytes->empty())
            image = decodeImageRGBA(bytes->data(), bytes->size());
        // The rest of the upload reads width * height pixels, so a decoded image of another size
        // must not go on.
        if (!image || image->width != width || image->height != height)
            return false;
        rgba = image->rgba.data();
    }
    if (place(width, height, placement)) {
        const std::vector<std::uint8_t> framed = Extruded(width, height, rgba);
        glBindTexture(GL_TEXTURE_2D, placement.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The placement names the image's own corner, so the framed copy starts one pixel up and
        // to the left of it.
        glTexSubImage2D(GL_TEXTURE_2D, 0, placement.x - 1, placement.y - 1, width + 2, height + 2, GL_RGBA,
                        GL_UNSIGNED_BYTE, framed.data());
        return true;
    }
    // Too large for a page: a texture of its own.
    placement = Placement{MakeTexture(width, height, rgba), 0, 0, float(width), float(height)};
    m_Textures.push_back(placement.name);
    return true;
}

// Returns false, with placement untouched, when the image and its border exceed a whole page.
// Otherwise it reserves the room but writes no pixels; that is left to upload.
bool Gles2Renderer::place(int width, int height, Placement& placement)
{
    const int needWidth = width + 2;
    const int needHeight = height + 2;
    if (needWidth > m_PageSize || needHeight > m_PageSize)
        return false;
    // Only the newest page is tried; room left on earlier pages isn't used again.
    Page* page = m_Pages.empty() ? nullptr : &m_Pages.back();
    // On a 2048 page, images of 100 by 50 need 102 by 52 each, so 20 fill a shelf up to 2040. The
    // 21st starts a shelf at y = 52, and its image lies at (1, 53).
    if (page && page->shelfX + needWidth > m_PageSize) {
        // The shelf is full: a new one under it.
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    // Checked after the shelf change, as moving down may leave too little height. A new page
    // always has room, since the size was tested against an empty page above.
    if (!page || page->shelfY + needHeight > m_PageSize) {
        m_Pages.push_back(Page{MakeTexture(m_PageSize, m_PageSize, nullptr), 0, 0, 0});
        m_Textures.push_back(m_Pages.back().name);
        page = &m_Pages.back();
    }
    placement = Placement{page->name, page->shelfX + 1, page->shelfY + 1, float(m_PageSize), float(m_PageSize)};
    page->shelfX += needWidth;
    // A shelf is as high as its tallest image, so the next one starts clear of them all.
    page->shelfHeight = std::max(page->shelfHeight, needHeight);
    return true;
}

} // namespace zen
