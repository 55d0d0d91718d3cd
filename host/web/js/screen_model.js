// The screen as the page knows it: the host's snapshots come as the changes since the page's
// version and are made whole again here, unchanged widgets keeping their objects.
export class ScreenModel {
  constructor() {
    this.version = 0;
    this.nodes = new Map();
    this.tree = [];
  }

  // The snapshot command that asks for what changed since the screen the page drew last.
  command() {
    return { cmd: 'snapshot', since: this.version };
  }

  // The next answer is a whole screen.
  forget() {
    this.version = 0;
  }

  // A whole snapshot from the answer: changes since the page's version, or a whole one as it is.
  take(answer) {
    if (answer.forms) {
      this.version = 0;
      return answer;
    }
    for (const fields of answer.changed) this.nodes.set(fields.path, { ...fields, widgets: [] });
    if (answer.tree) {
      this.tree = answer.tree;
      const kept = new Set();
      const keep = (entry) => { kept.add(entry.path); entry.widgets.forEach(keep); };
      this.tree.forEach(keep);
      for (const path of this.nodes.keys()) if (!kept.has(path)) this.nodes.delete(path);
    }
    let isWhole = true;
    const build = (entry) => {
      const node = this.nodes.get(entry.path);
      if (!node) {
        isWhole = false;
        return null;
      }
      node.widgets = entry.widgets.map(build).filter(Boolean);
      return node;
    };
    const forms = this.tree.map(build).filter(Boolean);
    // A widget the page never got (which the server did not expect): ask for everything next.
    this.version = isWhole ? answer.version : 0;
    const { changed, tree, version, ...screen } = answer;
    return { ...screen, forms };
  }
}
