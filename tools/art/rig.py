"""A 2-D skeleton for the fighter: a pose places hips, torso, head, hands and
ankles; elbows and knees follow by two-bone inverse kinematics, and each body
part is drawn as an outlined, two-tone tapered capsule."""
import math

from art.raster import INK, Canvas, clear_colour_key, shade

WIDTH, HEIGHT = 300, 360
GROUND = 352  # sole line in every standing picture
ANKLE = GROUND - 9  # ankle height when the foot is flat on the ground

THIGH, SHIN = 72.0, 68.0
UPPER_ARM, FOREARM = 52.0, 50.0
TORSO = 92.0
NECK = 9.0
HEAD_R = 20.0
FOOT = 30.0
EDGE = 2.4  # outline width, final pixels

GI = (242, 240, 232)
GI_SHADE = (190, 192, 210)
GI_LIGHT = (252, 252, 248)
# Creases where the cloth bunches at elbows, knees and the waist.
FOLD = (150, 150, 176)
SKIN = (236, 184, 142)
SKIN_SHADE = (194, 138, 102)
HAIR = (58, 40, 36)
HAIR_LIGHT = (96, 66, 52)
BELT = (46, 36, 50)
EYE_WHITE = (246, 244, 236)
HEAD_FOLLOW = 0.4  # share of a breath's chest rise that the head follows
BACK = 0.80  # far limbs are darker so the two sides separate
LIGHT = (0.45, -0.89)  # light from the front and above


def add(p, q, k=1.0):
    return (p[0] + q[0] * k, p[1] + q[1] * k)


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def length(v):
    return math.hypot(v[0], v[1])


def unit(v):
    d = length(v)
    return (v[0] / d, v[1] / d) if d > 1e-9 else (0.0, 1.0)


def perp(u):
    return (-u[1], u[0])


def up_dir(deg):
    """Unit vector pointing up, turned `deg` degrees toward the front (right)."""
    a = math.radians(deg)
    return (math.sin(a), -math.cos(a))


def heading(deg):
    """Unit vector at `deg` degrees clockwise from pointing right (y grows down)."""
    a = math.radians(deg)
    return (math.cos(a), math.sin(a))


def solve_two_bone(root, target, l1, l2, bend):
    """Joint and end of a two-bone limb reaching for target; bend (+1/-1) picks the side."""
    d = sub(target, root)
    dist = length(d)
    u = unit(d)
    reach = min(max(dist, abs(l1 - l2) + 1e-3), l1 + l2 - 1e-3)
    a = (l1 * l1 - l2 * l2 + reach * reach) / (2 * reach)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    v = perp(u)
    joint = (root[0] + u[0] * a + v[0] * h * bend, root[1] + u[1] * a + v[1] * h * bend)
    end = add(root, u, reach)
    return joint, end


class Painter:
    """Outlined, two-tone shapes on a supersampled canvas."""

    def __init__(self):
        self.canvas = Canvas(WIDTH, HEIGHT)

    def limb(self, p0, p1, r0, r1, colour, dark, cloth=False, folds=()):
        c = self.canvas
        c.capsule(p0, p1, r0 + EDGE, r1 + EDGE, INK)
        c.capsule(p0, p1, r0, r1, dark)
        u = unit(sub(p1, p0))
        v = perp(u)
        side = v[0] * LIGHT[0] + v[1] * LIGHT[1]
        off = (v[0] * side, v[1] * side)
        k0, k1 = r0 * 0.26, r1 * 0.26
        c.capsule(add(p0, off, k0), add(p1, off, k1), r0 * 0.72, r1 * 0.72, colour)
        if not cloth:
            return
        # A third, brighter tone where the light falls full on the cloth: the
        # gi reads as round cloth, not as a flat grey tube.
        c.capsule(add(p0, off, r0 * 0.5), add(p1, off, r1 * 0.5), r0 * 0.3, r1 * 0.3,
                  GI_LIGHT if colour == GI else shade(GI_LIGHT, BACK))
        fold = FOLD if colour == GI else shade(FOLD, BACK)
        for t in folds:
            # A crease curls round the limb from the shaded side.
            r = r0 + (r1 - r0) * t
            mid = add(p0, sub(p1, p0), t)
            a = add(add(mid, v, -r * 0.85 * (1 if side > 0 else -1)), u, -r * 0.15)
            b = add(mid, v, 0.0)
            e = add(add(mid, v, r * 0.3 * (1 if side > 0 else -1)), u, r * 0.2)
            c.line([a, b, e], fold, 1.5)

    def disc(self, p, r, colour, dark):
        c = self.canvas
        c.circle(p, r + EDGE, INK)
        c.circle(p, r, dark)
        c.circle(add(p, LIGHT, r * 0.25), r * 0.72, colour)

    def shape(self, points, colour):
        c = self.canvas
        c.polygon(points, colour)
        c.line(points + [points[0]], INK, EDGE)


def tone(colour, far):
    return shade(colour, BACK) if far else colour


class Body:
    """Joint positions of one pose."""

    def __init__(self, pose):
        p = pose
        self.pose = p
        self.hip = p["hip"]
        self.spine = up_dir(p["lean"])
        chest_up = p.get("breath", 0.0)
        self.neck = add(self.hip, self.spine, TORSO + chest_up)
        self.chest = add(self.hip, self.spine, TORSO - 22 + chest_up)
        head_dir = up_dir(p["lean"] + p.get("tilt", 0.0))
        self.head_up = head_dir
        self.head_fwd = (-head_dir[1], head_dir[0])
        # The chest and shoulders carry a breath; the head rides on them only a little.
        self.head = add(add(self.neck, head_dir, NECK + HEAD_R - 2), self.spine,
                        -chest_up * (1.0 - HEAD_FOLLOW))
        self.fwd = perp(self.spine)  # toward the face, square to the spine
        below = add(self.neck, self.spine, -10)
        self.shoulder = {
            "f": add(below, self.fwd, 7),
            "b": add(add(below, self.fwd, -7), self.spine, 2),
        }
        self.hip_joint = {
            "f": add(self.hip, self.fwd, 6),
            "b": add(self.hip, self.fwd, -6),
        }
        self.arm = {}
        for side in ("f", "b"):
            elbow, hand = solve_two_bone(self.shoulder[side], p[side + "h"], UPPER_ARM, FOREARM,
                                         p.get(side + "e", 1))
            self.arm[side] = (self.shoulder[side], elbow, hand)
        self.leg = {}
        for side in ("f", "b"):
            knee, ankle = solve_two_bone(self.hip_joint[side], p[side + "f"], THIGH, SHIN,
                                         p.get(side + "k", -1))
            self.leg[side] = (self.hip_joint[side], knee, ankle)


def draw_leg(pt, body, side, far):
    hip, knee, ankle = body.leg[side]
    angle = body.pose.get(side + "a", 0.0)
    toe_dir = heading(angle)
    heel = add(ankle, toe_dir, -7)
    heel = add(heel, (toe_dir[1], -toe_dir[0]), -2)
    toe = add(ankle, toe_dir, FOOT - 6)
    toe = add(toe, (toe_dir[1], -toe_dir[0]), -5)
    pt.limb(heel, toe, 7.5, 5.5, tone(SKIN, far), tone(SKIN_SHADE, far))
    pt.limb(knee, ankle, 13.5, 12.0, tone(GI, far), tone(GI_SHADE, far), True, (0.15, 0.8))
    pt.limb(hip, knee, 17.0, 14.0, tone(GI, far), tone(GI_SHADE, far), True, (0.78,))


def draw_arm(pt, body, side, far):
    shoulder, elbow, hand = body.arm[side]
    cuff = add(elbow, unit(sub(hand, elbow)), FOREARM * 0.5)
    pt.limb(elbow, hand, 8.0, 7.0, tone(SKIN, far), tone(SKIN_SHADE, far))
    pt.limb(elbow, cuff, 11.0, 10.5, tone(GI, far), tone(GI_SHADE, far), True, (0.25,))
    pt.limb(shoulder, elbow, 13.0, 11.5, tone(GI, far), tone(GI_SHADE, far), True, (0.8,))
    d = unit(sub(hand, elbow))
    n = perp(d)
    line = tone(SKIN_SHADE, far)
    if body.pose.get(side + "open", False):
        pt.limb(hand, add(hand, d, 9), 8.5, 6.5, tone(SKIN, far), tone(SKIN_SHADE, far))
        # Fingers drawn together, split by three lines.
        for k in (-3.2, 0.0, 3.2):
            pt.canvas.line([add(add(hand, d, 6), n, k), add(add(hand, d, 15), n, k * 0.8)], line, 1.0)
    else:
        pt.disc(hand, 10.5, tone(SKIN, far), tone(SKIN_SHADE, far))
        # A fist: knuckles along the front, the fingers' joints and the thumb
        # folded over them, so it reads as a hand and not a ball.
        for k in (-5.0, -1.7, 1.7, 5.0):
            pt.canvas.line([add(add(hand, d, 3.5), n, k), add(add(hand, d, 8.5), n, k)], line, 1.0)
        thumb_a, thumb_b = add(add(hand, n, -6.5), d, -2.5), add(add(hand, n, 1.5), d, 3.0)
        pt.canvas.capsule(thumb_a, thumb_b, 3.6 + EDGE * 0.6, 3.2 + EDGE * 0.6, INK)
        pt.canvas.capsule(thumb_a, thumb_b, 3.6, 3.2, tone(SKIN, far))


def draw_torso(pt, body):
    hip, chest, neck = body.hip, body.chest, body.neck
    pt.limb(add(neck, body.spine, -6), add(neck, body.head_up, 6), 8.5, 8.5, SKIN, SKIN_SHADE)
    skirt = add(hip, body.spine, -14)
    pt.limb(skirt, chest, 23.0, 27.0, GI, GI_SHADE, True, (0.12, 0.3))
    # Open collar: a triangle of chest skin and the lapel running to the belt.
    collar_top = add(neck, body.spine, -6)
    v_left = add(collar_top, body.fwd, -3)
    v_right = add(collar_top, body.fwd, 17)
    v_bottom = add(add(neck, body.spine, -38), body.fwd, 18)
    pt.canvas.polygon([v_left, v_right, v_bottom], SKIN_SHADE)
    pt.canvas.line([v_left, v_bottom], INK, 1.8)
    pt.canvas.line([add(v_right, body.fwd, 2), v_bottom, add(add(hip, body.spine, 8), body.fwd, 12)],
                   INK, 1.6)
    # Belt across the waist with its knot and two tails.
    b0 = add(add(hip, body.spine, 7), body.fwd, -24)
    b1 = add(add(hip, body.spine, 7), body.fwd, 24)
    pt.limb(b0, b1, 5.0, 5.0, shade(BELT, 1.5), BELT)
    knot = add(add(hip, body.spine, 6), body.fwd, 14)
    sway = body.pose.get("sway", 0.0)
    hang = unit((0.25 + sway, 1.0))
    pt.limb(knot, add(knot, (hang[0] + 0.2, hang[1]), 20), 3.2, 3.0, shade(BELT, 1.5), BELT)
    pt.limb(knot, add(knot, (hang[0] - 0.15, hang[1]), 24), 3.2, 3.0, shade(BELT, 1.5), BELT)
    pt.disc(knot, 5.0, shade(BELT, 1.5), BELT)


def head_point(body, angle_deg, radius):
    a = math.radians(angle_deg)
    return add(add(body.head, body.head_fwd, radius * math.cos(a)), body.head_up, radius * math.sin(a))


def draw_head(pt, body):
    c, r = body.head, HEAD_R
    face = body.pose.get("face", "calm")
    sway = body.pose.get("sway", 0.0)
    # A ponytail streams behind the head and shows which way the body moves.
    root = head_point(body, 168, r * 0.95)
    back = (-body.head_fwd[0], -body.head_fwd[1])
    trail = unit((back[0] + sway, back[1] + 0.9))
    pt.limb(root, add(root, trail, 26), 7.0, 3.0, HAIR_LIGHT, HAIR)
    # Ear, skull and nose.
    pt.disc(c, r, SKIN, SKIN_SHADE)
    nose = [head_point(body, 8, r * 0.92), head_point(body, -8, r * 1.16), head_point(body, -22, r * 0.9)]
    pt.canvas.polygon([(nose[0][0], nose[0][1]), nose[1], nose[2]], SKIN)
    pt.canvas.line(nose[:2] + [nose[2]], INK, 1.6)
    jaw = [head_point(body, a, r * k) for a, k in ((-30, 0.98), (-62, 1.04), (-100, 1.0))]
    pt.canvas.line(jaw, INK, 1.2)
    # Spiky hair over the crown and the back of the head.
    hair = []
    for i, a in enumerate(range(62, 252, 12)):
        hair.append(head_point(body, a, r * (1.28 if i % 2 else 1.02)))
    hair.append(head_point(body, 250, r * 0.7))
    hair.append(head_point(body, 200, r * 0.45))
    hair.append(head_point(body, 120, r * 0.55))
    hair.append(head_point(body, 70, r * 0.78))
    pt.shape(hair, HAIR)
    pt.canvas.line([head_point(body, a, r * 0.95) for a in (110, 130, 150)], HAIR_LIGHT, 2.0)
    ear = head_point(body, 190, r * 0.2)
    pt.canvas.circle(ear, 4.8, INK)
    pt.canvas.circle(ear, 3.4, SKIN_SHADE)
    # Brow, eye and mouth say how the fighter feels.
    eye = head_point(body, 8, r * 0.62)
    brow_in, brow_out = head_point(body, 26, r * 0.82), head_point(body, 30, r * 0.42)
    mouth_a, mouth_b = head_point(body, -38, r * 0.78), head_point(body, -40, r * 0.52)
    # A white round the pupil keeps the eye visible at game size, also on the
    # darker Black.
    if face in ("calm", "shout"):
        pt.canvas.circle(eye, 3.6, INK)
        pt.canvas.circle(eye, 2.7, EYE_WHITE)
        pt.canvas.circle(add(eye, body.head_fwd, 0.8), 1.7, INK)
    if face == "calm":
        pt.canvas.line([brow_out, brow_in], INK, 2.8)
        pt.canvas.line([mouth_b, mouth_a], INK, 1.8)
    elif face == "shout":
        pt.canvas.line([head_point(body, 34, r * 0.4), head_point(body, 20, r * 0.86)], INK, 2.8)
        pt.canvas.polygon([head_point(body, -30, r * 0.86), head_point(body, -52, r * 0.86),
                           head_point(body, -48, r * 0.5)], INK)
    elif face == "hurt":
        pt.canvas.line([head_point(body, 24, r * 0.44), head_point(body, 34, r * 0.84)], INK, 2.2)
        pt.canvas.line([head_point(body, 16, r * 0.45), head_point(body, 8, r * 0.75),
                        head_point(body, 0, r * 0.45)], INK, 1.8)
        pt.canvas.polygon([head_point(body, -30, r * 0.86), head_point(body, -54, r * 0.8),
                           head_point(body, -44, r * 0.5)], INK)
    elif face == "out":
        for a, b in ((head_point(body, 18, r * 0.78), head_point(body, -2, r * 0.46)),
                     (head_point(body, 18, r * 0.46), head_point(body, -2, r * 0.78))):
            pt.canvas.line([a, b], INK, 1.8)
        pt.canvas.line([mouth_b, mouth_a], INK, 1.4)


def render(pose):
    body = Body(pose)
    pt = Painter()
    order = pose.get("order", ("bl", "ba", "torso", "fl", "head", "fa"))
    for part in order:
        if part == "bl":
            draw_leg(pt, body, "b", True)
        elif part == "fl":
            draw_leg(pt, body, "f", False)
        elif part == "ba":
            draw_arm(pt, body, "b", True)
        elif part == "fa":
            draw_arm(pt, body, "f", False)
        elif part == "torso":
            draw_torso(pt, body)
        elif part == "head":
            draw_head(pt, body)
    for effect in pose.get("effects", ()):
        effect(pt.canvas)
    return clear_colour_key(pt.canvas.result())
