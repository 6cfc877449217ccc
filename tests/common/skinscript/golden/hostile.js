// Zevrin Software - Skin
// <version>
// Filename: hostilename.zvsk
// Generated <date>

function rundivoSkin(player,base) {
	player.addVariable('a\'b c', 0, "value \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`", { ignoreInState: 0  });
	player.addVariable('var \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`', 1, 0, { ignoreInState: 0  });
	player.addVariable('b', 2, false, { ignoreInState: 0  });
	var me=this;
	var skin=this;
	var flag=false;
	var hotspotTemplates={};
	var skinKeyPressedKey = 0;
	var skinKeyPressedText = '';
	this.player=player;
	player.setApiVersion(7);
	this.player.skinObj=this;
	this.divSkin=player.divSkin;
	this.zvUserdata=player.userdata;
	this.lastSize={ w: -1,h: -1 };
	var basePath="";
	var cssPrefix="";
	// auto detect base path
	if (base=='?') {
		var scripts = document.getElementsByTagName('script');
		for(var i=0;i<scripts.length;i++) {
			var src=scripts[i].src;
			if (src.indexOf('skin.js')>=0) {
				var p=src.lastIndexOf('/');
				if (p>=0) {
					basePath=src.substr(0,p+1);
				}
			}
		}
	} else
	if (base) {
		basePath=base;
	}
	this.elementMouseDown={};
	this.elementMouseOver={};
	var i;
	var hs,el,els,elo,ela,elHorScrollFg,elHorScrollBg,elVertScrollFg,elVertScrollBg,elCornerBg;
	var prefixes='Webkit,Moz,O,ms,Ms'.split(',');
	for(var i=0;i<prefixes.length;i++) {
		if (typeof document.body.style[prefixes[i] + 'Transform'] !== 'undefined') {
			cssPrefix='-' + prefixes[i].toLowerCase() + '-';
		}
	}
	
	player.setMargins(0,0,0,0);
	
	this.updateSize=function(startElement) {
		var stack=[];
		stack.push(startElement);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.zvUpdatePosition) {
				e.zvUpdatePosition();
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
	}
	
	player.addListener('changenode', function() { me.zvUserdata=player.userdata; });
	
	var parameterToTransform=function(p) {
		return p.def + 'translate(' + p.rx + 'px,' + p.ry + 'px) rotate(' + p.a + 'deg) scale(' + p.sx + ',' + p.sy + ')';
	}
	
	this.findElements=function(id,regex) {
		var r=[];
		var stack=[];
		var pat=new RegExp(id,'');
		stack.push(me.divSkin);
		while(stack.length>0) {
			var e=stack.pop();
			if (regex) {
				if (pat.test(e.zvId)) r.push(e);
			} else {
				if (e.zvId==id) r.push(e);
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
		return r;
	}
	
	this._=function(text, params) {
		return player._(text, params);
	}
	
	this.languageChanged=function() {
		var stack=[];
		stack.push(me.divSkin);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.zvUpdateText) {
				e.zvUpdateText();
			}
			if (e.zvUpdateAria) {
				e.zvUpdateAria();
			}
			if (e.hasChildNodes()) {
				for(var i=0;i<e.childNodes.length;i++) {
					stack.push(e.childNodes[i]);
				}
			}
		}
	}
	player.addListener('sizechanged', function () { me.updateSize(me.divSkin);});
	player.addListener('languagechanged', this.languageChanged);
	
	this.addSkin=function() {
		var hs='';
		this.zvCurrentTime=new Date().getTime();
		el=me._container_script_x_t=document.createElement('div');
		el.zvUpdateAria = function() {
			me._container_script_x_t.setAttribute('aria-label', player._('aria \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`'));
		}
		el.zvId="container \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_container class \'\"\\ <\/script><!-- \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvType='container';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.zvUpdateAria();
		el.setAttribute('role', 'group');
		el.setAttribute('aria-keyshortcuts', 'A');
		el.style.transformOrigin='50% 50%';
		me._container_script_x_t.zvIsActive=function() {
			return false;
		}
		el.zvElementNodeId=function() {
			return player.getCurrentNode();
		}
		me._container_script_x_t.zvUpdatePosition=function (useTransition) {
		}
		el=me._text_script_x_t=document.createElement('div');
		els=me._text_script_x_t__text=document.createElement('div');
		el.zvTextDiv=els;
		el.zvId="text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_text ";
		el.zvType='text';
		hs ='';
		hs+='background : #ffffff;';
		hs+='border : 1px solid #000000;';
		hs+='color : #000000;';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		hs ='';
		hs += 'box-sizing: border-box;';
		hs+='width: 100%;';
		hs+='height: 100%;';
		hs+='text-align: center;';
		hs+='white-space: pre;';
		hs+='padding: 0px;';
		hs+='overflow: hidden;';
		els.style.cssText=hs;
		me._text_script_x_t.zvUpdateText=function() {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvText) {
				this.zvText=hs;
				this.zvTextDiv.innerHTML=hs;
				if (this.zvUpdatePosition) this.zvUpdatePosition();
			}
		}
		me._text_script_x_t.zvUpdateText();
		el.appendChild(els);
		me._text_script_x_t.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return player.getCurrentNode();
		}
		me._text_script_x_t.zvUpdatePosition=function (useTransition) {
		}
		me._container_script_x_t.appendChild(me._text_script_x_t);
		me.divSkin.appendChild(me._container_script_x_t);
		el=me._cloner_script_x_t=document.createElement('div');
		el.zvNumRepeat = 1;
		el.zvNumRows = 0;
		el.zvNumCols = 0;
		el.zvCloneOffset = 0;
		el.zvCloneOffsetChanged = false;
		el.zvWidth = 100;
		el.zvHeight = 20;
		el.zvUpdating = false;
		el.zvFilter = [];
		el.zvFilterHsSkinId = '';
		el.zvInstances = [];
		el.zvNumFilterPassed = 0;
		el.getFilteredHotspots = function(pointHotspots, filter) {
			if (filter == '') return pointHotspots;
			var filteredHotspots = [];
			for (var i = 0; i < pointHotspots.length; i++) {
				var curHs = player.getHotspot(pointHotspots[i]);
				if (curHs.skinid == filter) {
					filteredHotspots.push(pointHotspots[i]);
				}
			}
			return filteredHotspots;
		}
		el.zvUpdate = function(filter) {
			if(me._cloner_script_x_t.zvUpdating == true) return;
			if (!me._cloner_script_x_t.parentNode) return;
			me._cloner_script_x_t.zvUpdating = true;
			var el=me._cloner_script_x_t;
			var curNumRows = 0;
			curNumRows = me._cloner_script_x_t.zvNumRepeat;
			if (curNumRows < 1 || curNumRows == Infinity) curNumRows = 1;
			if (typeof filter=='object') {
				el.zvFilterHsSkinId = filter.join();
			} else {
				filter = el.zvFilterHsSkinId;
			};
			if ((el.zvNumRows == curNumRows) && false) {
				me._cloner_script_x_t.zvUpdating = false;
				return;
			} else {
				el.zvNumCols = 1;
				el.zvNumRows = curNumRows;
			var centerOffsetHor = 0;
			var centerOffsetVert = 0;
				me._cloner_script_x_t.zvCloneOffsetChanged = false;
			}
			el.zvCurrentFilter = filter;
			el.zvInstances = [];
			if (el.hasChildNodes() == true) {
				while (el.firstChild) {
					el.removeChild(el.firstChild);
				}
			}
			var pointHotspots = player.getPointHotspotIds();
			var row = 0;
			var column = 0;
			var currentIndex = 0;
			var keepCloning = true;
			pointHotspots = me._cloner_script_x_t.getFilteredHotspots(pointHotspots, filter);
			me._cloner_script_x_t.zvNumFilterPassed = pointHotspots.length;
			for (var i = 0; i < pointHotspots.length; i++) {
				var nodeId = pointHotspots[i];
				if (!keepCloning || i < me._cloner_script_x_t.zvCloneOffset) continue;
				var parameter={};
				parameter.top = centerOffsetVert + (row * me._cloner_script_x_t.zvHeight) + 'px';
				parameter.left = centerOffsetHor + (column * me._cloner_script_x_t.zvWidth) + 'px';
				parameter.width=me._cloner_script_x_t.zvWidth + 'px';
				parameter.height=me._cloner_script_x_t.zvHeight + 'px';
				parameter.index=currentIndex;
				var inst = new SkinCloner_cloner_script_x_t_Class(nodeId, me, el, parameter);
				currentIndex++;
				el.zvInstances.push(inst);
				el.appendChild(inst.__div);
				inst.__div.zvObj=inst;
				skin.updateSize(inst.__div);
				row++;
				if (row >= el.zvNumRows) {
					row = 0;
					column++;
					el.zvNumCols++;
				}
			}
			me._cloner_script_x_t.zvNodeCount = me._cloner_script_x_t.zvNumFilterPassed;
			me._cloner_script_x_t.zvUpdating = false;
			player.triggerEvent('clonerchanged');
			if (me._cloner_script_x_t.parentNode && me._cloner_script_x_t.parentNode.classList.contains('zvskin_subelement') && me._cloner_script_x_t.parentNode.parentNode.classList.contains('zvskin_scrollarea')) me._cloner_script_x_t.parentNode.parentNode.zvUpdatePosition();
		}
		el.zvFilter = [];
		el.zvFilterHsSkinId = "";
		el.zvId="cloner \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_cloner ";
		el.zvType='cloner';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='overflow : visible;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._cloner_script_x_t.zvIsActive=function() {
			return false;
		}
		el.zvElementNodeId=function() {
			return player.getCurrentNode();
		}
		me._cloner_script_x_t.zvUpdateConditionNodeChange=function () {
			var cnode=player.getCurrentNode();
			for(var i=0; i<me._cloner_script_x_t.childNodes.length; i++) {
				var child=me._cloner_script_x_t.childNodes[i];
				if (child.zvObj && child.zvObj.zvNodeId==cnode) {
			        var childOffX = child.offsetLeft;
			        var childOffY = child.offsetTop;
					var p = child.parentElement;
			        while (p != null && p!==this.divSkin) {
						if (p.zvType && p.zvType == 'scrollarea') {
							p.zvScrollIntoView(childOffX, childOffY, child.clientWidth, child.clientHeight);
						}
						childOffX += p.offsetLeft;
						childOffY += p.offsetTop;
						p = p.parentElement;
					}
				}
			}
		}
		me._cloner_script_x_t.zvUpdatePosition=function (useTransition) {
			me._cloner_script_x_t.zvUpdate();
		}
		me.divSkin.appendChild(me._cloner_script_x_t);
		el=me._code_script_x_t=document.createElement('div');
		el.zvId="code \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_code ";
		el.zvType='code';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._code_script_x_t.zvIsActive=function() {
			return false;
		}
		el.zvElementNodeId=function() {
			return player.getCurrentNode();
		}
		me._code_script_x_t.zvUpdatePosition=function (useTransition) {
		}
		me.divSkin.appendChild(me._code_script_x_t);
		el = me._code_script_x_t;
		try {
			eval('\nvar a=1;');
		} catch (e) {
			if (window.console) console.error('Rundivo skin: the code of element "code \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`" failed:', e);
		}
		player.addListener('changenode', function(event) {
			me._cloner_script_x_t.zvUpdateConditionNodeChange();
		});
		player.addListener('viewerinit', function(event) {
			me._cloner_script_x_t.zvUpdate();
		});
	};
	function SkinCloner_cloner_script_x_t_Class(hotspotId, parentScope, zvParent, parameter) {
		var me=this;
		var hs='';
		me.parentScope=parentScope;
		me.zvParent=zvParent;
		me.findElements=skin.findElements;
		me.zvIndex=parameter.index;
		me.hotspot = player.getHotspot(hotspotId);
		me.zvTag = me.hotspot.id;
		me.zvTitle = me.hotspot.title;
		me.zvDescription = me.hotspot.description;
		var nodeId=String(me.hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvNodeId=nodeId;
		me.zvUserdata=skin.player.userdata;
		me.zvUserdata.nodeid=me.zvNodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
			me.__div=document.createElement('div');
			me.__div.style.cssText='visibility: inherit; overflow: visible;';
			me.__div.style.position='absolute';
			me.__div.style.left=parameter.left;
			me.__div.style.top=parameter.top;
			me.__div.style.width='w \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
			me.__div.style.height='h \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
			me.__div.style.width=parameter.width;
			me.__div.style.height=parameter.height;
			me.__div.zvIsActive = function() {
				return true;
			}
			me.__div.zvElementNodeId=function() {
				return me.zvNodeId;
			}
		el=me._clone_text_script_x_t=document.createElement('div');
		els=me._clone_text_script_x_t__text=document.createElement('div');
		el.zvTextDiv=els;
		el.zvId="clone text \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_text ";
		el.zvType='text';
		hs ='';
		hs+='background : #ffffff;';
		hs+='border : 1px solid #000000;';
		hs+='color : #000000;';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		hs ='';
		hs += 'box-sizing: border-box;';
		hs+='width: 100%;';
		hs+='height: 100%;';
		hs+='text-align: center;';
		hs+='white-space: pre;';
		hs+='padding: 0px;';
		hs+='overflow: hidden;';
		els.style.cssText=hs;
		me._clone_text_script_x_t.zvUpdateText=function() {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvText) {
				this.zvText=hs;
				this.zvTextDiv.innerHTML=hs;
				if (this.zvUpdatePosition) this.zvUpdatePosition();
			}
		}
		me._clone_text_script_x_t.zvUpdateText();
		el.appendChild(els);
		me._clone_text_script_x_t.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return player.getCurrentNode();
		}
		me._clone_text_script_x_t.zvUpdatePosition=function (useTransition) {
		}
		me.__div.appendChild(me._clone_text_script_x_t);
	};
	function SkinHotspotClass_template_script_x_t(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.userdata;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el=me._template_script_x_t=document.createElement('div');
		el.zvId="template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_hotspot ";
		el.zvType='hotspot';
		hs ='';
		hs+='height : 0px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 0px;';
		hs+='pointer-events:auto;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._template_script_x_t.zvIsActive=function() {
			return player.getCurrentNode()==this.zvElementNodeId();
		}
		el.zvElementNodeId=function() {
			if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }
				return me.hotspot.url.substr(1, me.hotspot.url.length - 2);
			} else {
				if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
					return this.parentNode.zvElementNodeId();
				} else {
					return player.getCurrentNode();
				}
			}
		}
		me._template_script_x_t.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['template_script_x_t']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['template_script_x_t']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._template_script_x_t.zvUpdatePosition=function (useTransition) {
		}
		el=me._in_template_script_x_t=document.createElement('div');
		el.zvId="in template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`";
		el.zvParameter={ rx:0,ry:0,a:0,sx:1,sy:1,def:'' };
		el.zvVisible=true;
		el.className="zvskin zvskin_container ";
		el.zvType='container';
		hs ='';
		hs+='height : 20px;';
		hs+='left : 0px;';
		hs+='position : absolute;';
		hs+='top : 0px;';
		hs+='visibility : inherit;';
		hs+='width : 100px;';
		hs+='pointer-events:none;';
		el.style.cssText=hs;
		el.style.transformOrigin='50% 50%';
		me._in_template_script_x_t.zvIsActive=function() {
			if ((this.parentNode) && (this.parentNode.zvIsActive)) {
				return this.parentNode.zvIsActive();
			}
			return false;
		}
		el.zvElementNodeId=function() {
			if ((this.parentNode) && (this.parentNode.zvElementNodeId)) {
				return this.parentNode.zvElementNodeId();
			}
			return me.zvNodeId;
		}
		me._in_template_script_x_t.zvUpdatePosition=function (useTransition) {
		}
		me._template_script_x_t.appendChild(me._in_template_script_x_t);
		me.elementMouseOver['template_script_x_t']=false;
			me.__div = me._template_script_x_t;
	};
	me.addSkinHotspot=function(hotspot) {
		var hsinst = null;
		{
				hotspot.skinid = 'template \'\"\\ \n\r\t<\/script><!-- \u2028\u2029 \xe9\u4e2d\ud83d\ude00 ${x} `t`';
				hsinst = new SkinHotspotClass_template_script_x_t(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		}
		return hsinst;
	}
	me.removeSkinHotspots=function() {
		hotspotTemplates = {};
	}
	player.addListener('hotspotsremoved',function() {
			me.removeSkinHotspots();
	});
	player.addListener('changenode', function() {
		me.zvUserdata=player.userdata;
	});
	me.skinTimerEvent=function() {
		me.zvCurrentTime=new Date().getTime();
		for (const id in hotspotTemplates) {
			const tmpl=hotspotTemplates[id];
			tmpl.forEach(function(hotspot) {
				if (hotspot.hotspotTimerEvent) {
					hotspot.hotspotTimerEvent();
				}
			});
		};
	};
	player.addListener('timer', me.skinTimerEvent);
	me.addSkin();
	hs='.x{content:\"a\"} \"\"\\ <\/script><!-- \xe9\u4e2d\ud83d\ude00 ${x} `t`.y{} \"\"\\ <\/script><!-- \xe9\u4e2d\ud83d\ude00 ${x} `t`';
	if (document.adoptedStyleSheets && window.CSSStyleSheet && CSSStyleSheet.prototype.replaceSync) {
		var sheet = new CSSStyleSheet();
		sheet.replaceSync(hs);
		document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
	} else {
		var style = document.createElement('style');
		style.appendChild(document.createTextNode(hs));
		document.head.appendChild(style);
	}
	document.addEventListener('keyup', function(e) {
		if ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onclick) activeElement.onclick();
		}
	});
	document.addEventListener('keydown', function(e) {
		if ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onmousedown) activeElement.onmousedown();
		}
	});
	document.addEventListener('keyup', function(e) {
		if ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {
			let activeElement = document.activeElement;
			if (activeElement.classList.contains('zvskin') && activeElement.onmouseup) activeElement.onmouseup();
		}
	});
	me.skinTimerEvent();
	document.fonts.onloadingdone = () => {
		me.updateSize(me.divSkin);
	}
};