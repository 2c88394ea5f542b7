#include "text3d/delaunay_flips.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tavro {
namespace {

using Edge = std::uint64_t;   // directed: from << 32 | to

Edge Directed(std::uint32_t from, std::uint32_t to) { return std::uint64_t{from} << 32 | to; }
Edge Undirected(std::uint32_t a, std::uint32_t b) { return Directed(std::min(a, b), std::max(a, b)); }
std::uint32_t From(Edge e) { return static_cast<std::uint32_t>(e >> 32); }
std::uint32_t To(Edge e) { return static_cast<std::uint32_t>(e & 0xFFFFFFFFu); }

double Orient(Point2 a, Point2 b, Point2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Whether d lies inside the circle through the counter-clockwise a, b, c, by a margin well above
// the rounding of the determinant, so that nearly cocircular points (the corners of a rectangle)
// never flip back and forth.
bool InsideCircle(Point2 a, Point2 b, Point2 c, Point2 d) {
    const double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
    const double ab = bdx * cdy - cdx * bdy, bc = cdx * ady - adx * cdy, ca = adx * bdy - bdx * ady;
    const double det = al * ab + bl * bc + cl * ca;
    const double scale = al * std::abs(ab) + bl * std::abs(bc) + cl * std::abs(ca);
    return det > 1e-9 * scale;
}

class Flipper {
public:
    explicit Flipper(CapTriangulation& caps) : caps_(caps) {}

    // False when the triangles do not form a proper triangulation (an edge used twice in one
    // direction); they are then left as they are.
    bool index() {
        for (std::uint32_t t = 0; t < caps_.triangles.size(); ++t) {
            if (!insert(t)) return false;
        }
        return true;
    }

    void run() {
        std::vector<Edge> pending;
        for (const auto& [edge, slot] : slots_) {
            if (From(edge) < To(edge)) pending.push_back(edge);
        }
        // Lawson's flips end after finitely many; the bound only guards against rounding.
        std::size_t budget = 64 * caps_.triangles.size();
        while (!pending.empty() && budget > 0) {
            const Edge edge = pending.back();
            pending.pop_back();
            if (flip(From(edge), To(edge), pending)) --budget;
        }
    }

private:
    bool insert(std::uint32_t t) {
        const auto& tri = caps_.triangles[t];
        for (std::uint32_t k = 0; k < 3; ++k) {
            if (!slots_.emplace(Directed(tri[k], tri[(k + 1) % 3]), t).second) return false;
        }
        return true;
    }
    void erase(std::uint32_t t) {
        const auto& tri = caps_.triangles[t];
        for (int k = 0; k < 3; ++k) slots_.erase(Directed(tri[k], tri[(k + 1) % 3]));
    }
    // The corner of triangle t opposite its directed edge from -> to.
    std::uint32_t opposite(std::uint32_t t, std::uint32_t from) const {
        const auto& tri = caps_.triangles[t];
        const int k = tri[0] == from ? 0 : tri[1] == from ? 1 : 2;
        return tri[(k + 2) % 3];
    }

    // Triangles (a, b, c) and (b, a, d) become (c, a, d) and (d, b, c) when d lies in the
    // circle of the first and the four points make a convex quadrilateral. A boundary edge has
    // a triangle on one side only, so it never flips.
    bool flip(std::uint32_t a, std::uint32_t b, std::vector<Edge>& pending) {
        const auto left = slots_.find(Directed(a, b)), right = slots_.find(Directed(b, a));
        if (left == slots_.end() || right == slots_.end()) return false;
        const std::uint32_t t1 = left->second, t2 = right->second;
        const std::uint32_t c = opposite(t1, a), d = opposite(t2, b);
        const auto& p = caps_.points;
        if (c == d || Orient(p[c], p[a], p[d]) <= 0 || Orient(p[d], p[b], p[c]) <= 0) return false;
        if (!InsideCircle(p[a], p[b], p[c], p[d])) return false;
        erase(t1);
        erase(t2);
        caps_.triangles[t1] = {c, a, d};
        caps_.triangles[t2] = {d, b, c};
        insert(t1);
        insert(t2);
        for (const Edge e : {Undirected(c, a), Undirected(a, d), Undirected(d, b), Undirected(b, c)}) pending.push_back(e);
        return true;
    }

    CapTriangulation& caps_;
    std::unordered_map<Edge, std::uint32_t> slots_;   // directed edge -> its triangle
};

}  // namespace

void MakeLocallyDelaunay(CapTriangulation& caps) {
    Flipper flipper(caps);
    if (flipper.index()) flipper.run();
}

}  // namespace tavro
